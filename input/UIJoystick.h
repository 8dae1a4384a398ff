#pragma once
// UIJoystick: draws the joystick's ring and knob from its JoystickData record, redrawing on every
// change of the record (never per frame on its own).
//
// Its object is the joystick's root inside the touch area, anchored at the area's centre: at
// creation its local position becomes the record's ring centre (published), and each drawing puts
// its anchored position at the record's centre. `background` (the ring) and `handle` (the knob)
// are its children, side by side: the ring turns with the record's orientation, and a knob inside
// it would turn too, off its stick direction.
//
// Drawing a record r: ring size 2 r.radius square, turned r.orientationAngle degrees about the
// screen axis; knob size r.radius * handleSize, placed at handlePosition * r.joystick * r.radius
// from the root; with autoHide, ring and knob are shown only while r.active.
//
// Content:
//     {"type": "UIJoystick", "fields": {
//         "joystickData": {"asset": "resources/data/JoystickData.asset.json"},
//         "background": {"ref": "ring"}, "handle": {"ref": "knob"}, "autoHide": true}}

#include "databank/core/DataKey.h"
#include "engine/core/Component.h"
#include "engine/reflect/Ref.h"
#include "input/JoystickData.h"
#include "input/JoystickInput.h"

namespace engine {
class RectTransform;
}

namespace OrvoGames::Internal::VirtualInput {

class UIJoystick : public engine::Component {
    ENGINE_TYPE(UIJoystick, engine::Component)
public:
    /// The record to draw.
    engine::Ref<JoystickData> joystickData;
    /// The knob.
    engine::Ref<engine::RectTransform> handle;
    /// The ring.
    engine::Ref<engine::RectTransform> background;
    /// How far the knob travels, as a fraction of the radius (0 to 1).
    float handlePosition = 1;
    /// Knob size as a multiple of the radius (0.5 to 2).
    float handleSize = 1.5f;
    /// Show ring and knob only while the stick is held.
    bool autoHide = false;

    /// Draws `record` at once (the value-change handler).
    void Draw(const JoystickInput& record);

    static void Reflect(engine::TypeBuilder<UIJoystick>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    engine::Ref<engine::RectTransform> _rectTransform;

private:
    void Unsubscribe();

    // What was subscribed to, so that unsubscribing finds it even if joystickData changed since.
    DataBank::DataKey subscribedKey_;
    bool subscribed_ = false;
};

}  // namespace OrvoGames::Internal::VirtualInput
