#pragma once
// DebuggableJoystickGUI: a joystick pad for a JoystickData member. Pressing or dragging on the pad
// deflects the knob toward the pointer; the value is the deflection in the unit disc (clamped to
// length 1 at the rim); letting go (pointer up or drag end) writes (0, 0) and centres the knob. A
// value written by code shows in PointPosition but does not move the knob.
//
// The pointer is taken in the pad's own rectangle, so the pad works at any canvas scale: x is the
// pointer's offset from the pad's centre over half the travel (pad width minus knob width), y
// likewise; the knob sits at offset x value x half the travel from the centre.

#include "console/core/JoystickData.h"
#include "console/layout/DebuggableFieldBaseGUI.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace OrvoGames::OrvoConsole::Layout {

class DebuggableJoystickGUI : public DebuggableFieldBaseGUI<Core::JoystickData>,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler,
                              public engine::IBeginDragHandler,
                              public engine::IDragHandler,
                              public engine::IEndDragHandler {
    ENGINE_TYPE(DebuggableJoystickGUI, DebuggableFieldBaseGUI<Core::JoystickData>)
public:
    engine::Ref<engine::RectTransform> Background;
    engine::Ref<engine::RectTransform> Knob;
    float offset = 1;
    Core::JoystickData PointPosition;

    Core::JoystickData DisplayedValue() const override { return PointPosition; }
    void SetDisplayedValue(const Core::JoystickData& value) override { PointPosition = value; }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    static void Reflect(engine::TypeBuilder<DebuggableJoystickGUI>& t);

protected:
    void AttachListener() override {}
    void DetachListener() override {}

private:
    void Deflect(const engine::PointerEventData& e);
    void Release();
};

}  // namespace OrvoGames::OrvoConsole::Layout
