/*
 * Keeps a switch's state, its check mark and its place in a group's list in step. Clicks and
 * SetIsOn both end in Set, which may refuse the change and otherwise informs the group, the
 * graphic and the listeners in that order. The group lists the toggle only while it is enabled,
 * though group_ outlasts a disable.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

ToggleGroup* Toggle::group() const {
    return group_.get();
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) g->RegisterToggle(*this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(*this);
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(*this);
        // Joining with the switch on: the group's other toggles go off.
        if (isOn_) group->NotifyToggleOn(*this);
    }
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group_.get();
    const bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    // Only grouped toggles can be refused; outside an active group, switching off goes straight
    // through.
    if (grouped && !on && !g->allowSwitchOff) {
        // The last toggle on stays on.
        bool otherOn = false;
        for (Toggle* t : g->toggles())
            if (t != this && t->isOn_) otherOn = true;
        if (!otherOn) return;
    }
    // Stored before the group is told, so handlers of the other toggles already see this one on,
    // and a nested SetIsOn(true) returns at once.
    isOn_ = on;
    if (grouped && on) g->NotifyToggleOn(*this, notify);
    ShowGraphic();
    if (notify) onValueChanged.InvokeWith(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    t.Field("onValueChanged", &Toggle::onValueChanged);
    t.Field("graphic", &Toggle::graphic);
    t.PrivateField("isOn", &Toggle::isOn_);
    t.PrivateField("group", &Toggle::group_);
    t.Property("IsOn", &Toggle::isOn, &Toggle::SetIsOn);
}

}  // namespace engine
