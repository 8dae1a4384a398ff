/*
 * Keeps a sliding window of a button's click times and raises OnActivated when enough fall inside
 * it.
 */
#include "console/Activator.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"

namespace OrvoGames::OrvoConsole {

void Activator::Awake() {
    if (!button) button = GetComponent<engine::Button>();
    listener_ = button->onClick.AddListener([this](std::span<const std::any>) { Click(); });
}

void Activator::OnDestroy() {
    if (button) button->onClick.RemoveListener(listener_);
}

void Activator::Click() {
    const float now = engine::Time::time();
    // The new time goes in before old ones are dropped: clicks at 0, 0.6 and 1.2 s leave two,
    // since 1.2 - 0 exceeds the window.
    _clicks.push_back(now);
    while (!_clicks.empty() && now - _clicks.front() > kWindowSeconds) _clicks.pop_front();
    if (_clicks.size() >= kClicks) OnActivated.Invoke();
}

void Activator::Reflect(engine::TypeBuilder<Activator>& t) {
    t.Field("button", &Activator::button);
    t.Field("OnActivated", &Activator::OnActivated);
}

}  // namespace OrvoGames::OrvoConsole
