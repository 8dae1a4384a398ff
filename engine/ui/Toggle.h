#pragma once
// Toggle: an on/off switch. A click flips it; `graphic` (the check mark) shows exactly while it
// is on; onValueChanged receives the new state (a bool) on every change.
//
// In a ToggleGroup (while the group and the toggle are active) switching one toggle on switches
// the group's other toggles off first — their onValueChanged(false) runs before this toggle's
// onValueChanged(true) — and a group that disallows switching off refuses to turn off its last
// toggle that is on (nothing changes and nothing is raised).

#include "engine/reflect/HandlerList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
    ENGINE_TYPE(Toggle, Selectable)
public:
    HandlerList onValueChanged;
    /// The check mark.
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const;
    /// Moves the toggle into `group` (null: out of any group).
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;

    static void Reflect(TypeBuilder<Toggle>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
