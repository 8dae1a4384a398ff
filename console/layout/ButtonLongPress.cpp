/*
 * Turns a held pointer into growing steps: pointer down starts a real-time clock, Update reads it
 * each frame and pointer up stops it.
 */
#include "console/layout/ButtonLongPress.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"

namespace OrvoGames::OrvoConsole::Layout {

void ButtonLongPress::Awake() {
    button = GetComponent<engine::Button>();
}

void ButtonLongPress::OnPointerDown(engine::PointerEventData&) {
    clicking = true;
    lastTimePressed = engine::Time::realtimeSinceStartup();
}

void ButtonLongPress::OnPointerUp(engine::PointerEventData&) {
    clicking = false;
}

void ButtonLongPress::Update() {
    if (!clicking) return;
    const float held = engine::Time::realtimeSinceStartup() - lastTimePressed;
    // With longPressTime 0.5 and sensitivity 0.1, a button held for 2.5 seconds sends 0.2 this
    // frame. At exactly 0.5 seconds nothing is sent yet.
    if (held > longPressTime) onLongPress.InvokeWith(sensitivity * (held - longPressTime));
}

void ButtonLongPress::Reflect(engine::TypeBuilder<ButtonLongPress>& t) {
    t.Field("longPressTime", &ButtonLongPress::longPressTime);
    t.Field("sensitivity", &ButtonLongPress::sensitivity);
    t.Field("onLongPress", &ButtonLongPress::onLongPress);
}

}  // namespace OrvoGames::OrvoConsole::Layout
