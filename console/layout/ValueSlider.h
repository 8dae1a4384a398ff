#pragma once
// ValueSlider: horizontal scrubbing on a number field. Dragging sideways over the field raises
// onDragged with `sensibility` times the pointer's horizontal movement since the last drag event
// (screen pixels); the field leaves editing while the drag lasts and is ready for typing again
// when it ends. The template connects onDragged to a row's OnDragged / OnXDragged ... inputs.

#include "engine/core/Behaviour.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/InputField.h"

namespace OrvoGames::OrvoConsole::Layout {

class ValueSlider : public engine::Behaviour,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
    ENGINE_TYPE(ValueSlider, engine::Behaviour)
public:
    float sensibility = 0.5f;
    /// Receives the step (a float).
    engine::HandlerList onDragged;

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    static void Reflect(engine::TypeBuilder<ValueSlider>& t);

protected:
    void Awake() override;

private:
    engine::Ref<engine::InputField> inputField;
};

}  // namespace OrvoGames::OrvoConsole::Layout
