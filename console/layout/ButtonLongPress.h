#pragma once
// ButtonLongPress: hold to repeat. While its button is held for longer than `longPressTime`
// (real seconds, unaffected by a frozen game), it raises onLongPress once per frame with
// `sensitivity` times the time held beyond `longPressTime` — a step that grows the longer the
// button is held. The template connects onLongPress to a row's Increment.

#include "engine/core/Behaviour.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"

namespace OrvoGames::OrvoConsole::Layout {

class ButtonLongPress : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
    ENGINE_TYPE(ButtonLongPress, engine::Behaviour)
public:
    float longPressTime = 0;
    float sensitivity = 0.1f;
    /// Receives the step (a float).
    engine::HandlerList onLongPress;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    static void Reflect(engine::TypeBuilder<ButtonLongPress>& t);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Button> button;
    float lastTimePressed = 0;
    bool clicking = false;
};

}  // namespace OrvoGames::OrvoConsole::Layout
