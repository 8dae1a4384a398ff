/*
 * Turns the end of a press or drag into onReleased; one drag can raise both events, so handlers
 * should accept a second call.
 */
#include "console/layout/PointerReleaseNotifier.h"

namespace OrvoGames::OrvoConsole::Layout {

void PointerReleaseNotifier::OnPointerUp(engine::PointerEventData&) {
    onReleased.Invoke();
}

void PointerReleaseNotifier::OnEndDrag(engine::PointerEventData&) {
    onReleased.Invoke();
}

void PointerReleaseNotifier::Reflect(engine::TypeBuilder<PointerReleaseNotifier>& t) {
    t.Field("onReleased", &PointerReleaseNotifier::onReleased);
}

}  // namespace OrvoGames::OrvoConsole::Layout
