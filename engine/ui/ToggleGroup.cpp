/*
 * Holds the list of enabled toggles and enforces the at-most-one and at-least-one rules on it.
 * Toggles add and remove themselves, and Toggle::Set calls NotifyToggleOn when one goes on.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    // A toggle already listed is left where it is, so repeated registration keeps the order and
    // makes no duplicates.
    if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end())
        toggles_.push_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), &toggle), toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // By index: a handler may add or remove toggles.
    for (size_t i = 0; i < toggles_.size(); ++i) {
        Toggle* t = toggles_[i];
        if (t == &toggle || !t->isOn_) continue;
        // Cleared before the event, so a handler reading the toggle finds it off.
        t->isOn_ = false;
        t->ShowGraphic();
        if (notify) t->onValueChanged.InvokeWith(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : toggles_)
        if (t->isOn()) on.push_back(t);
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool old = allowSwitchOff;
    // With switching off disallowed, Set would refuse the last toggle that is on, so the rule is
    // lifted for the loop and then restored.
    allowSwitchOff = true;
    for (size_t i = 0; i < toggles_.size(); ++i) toggles_[i]->Set(false, notify);
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) toggles_.front()->SetIsOn(true);
    Toggle* first = nullptr;
    for (Toggle* t : toggles_)
        if (t->isOn()) {
            first = t;
            break;
        }
    // Keeps the earliest registered: with B and C on in A, B, C, only C goes off.
    if (first) NotifyToggleOn(*first);
}

void ToggleGroup::Reflect(TypeBuilder<ToggleGroup>& t) {
    t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

}  // namespace engine
