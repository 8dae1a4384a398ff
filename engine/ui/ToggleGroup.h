#pragma once
// ToggleGroup: keeps at most one of its toggles on (radio buttons, menu entries). With
// allowSwitchOff false it also keeps at least one on: when it starts (or is enabled) with none on,
// its first toggle is switched on; with several on, all but the first are switched off.

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class Toggle;

class ToggleGroup : public Behaviour {
    ENGINE_TYPE(ToggleGroup, Behaviour)
public:
    bool allowSwitchOff = false;

    /// Switches every other toggle of the group off (raising their events when `notify`).
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    bool AnyTogglesOn() const;
    /// The toggles that are on, in registration order.
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    /// Applies the rules above now.
    void EnsureValidState();
    const std::vector<Toggle*>& toggles() const { return toggles_; }

    static void Reflect(TypeBuilder<ToggleGroup>& t);

protected:
    void Start() override { EnsureValidState(); }
    void OnEnable() override { EnsureValidState(); }

private:
    std::vector<Toggle*> toggles_;
};

}  // namespace engine
