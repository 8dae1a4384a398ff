#pragma once
// PerformanceModule: the console page that hosts the performance overlay. The overlay is a
// self-contained tree whose root object carries the overlay's manager component; the module knows
// nothing of it beyond that object and the rectangle on it:
//   - visibility activates or deactivates the module's own object and the manager's object (an
//     inactive overlay runs nothing);
//   - InGame re-parents the manager's rectangle under `inGameRoot` as its first child (so the
//     overlay draws beneath other pinned pages), InConsole under `inConsoleRoot`;
//   - every display-mode call ends by stretching that rectangle over its parent.
// The manager is held as a plain behaviour so that the shell builds without the overlay's code.
//
// Content:
//     {"type": "OrvoGames::OrvoConsole::PerformanceModule", "fields": {
//         "moduleName": "Performance", "inGameRoot": {"ref": "inGame"},
//         "inConsoleRoot": {"ref": "perfPage"},
//         "performanceManager": {"ref": "overlay", "component": "PerformanceManager"}}}

#include "console/OrvoConsoleModule.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/RectTransform.h"

namespace OrvoGames::OrvoConsole {

class PerformanceModule : public OrvoConsoleModule {
    ENGINE_TYPE(PerformanceModule, OrvoConsoleModule)
public:
    engine::Ref<engine::RectTransform> inGameRoot;
    engine::Ref<engine::RectTransform> inConsoleRoot;
    /// The overlay's root component (its manager).
    engine::Ref<engine::Behaviour> performanceManager;

    bool IsVisible() const override { return isVisible_; }
    void SetIsVisible(bool visible) override;
    void SetDisplayMode(DisplayMode displayMode) override;
    bool CanBeLocked() const override { return true; }

    static void Reflect(engine::TypeBuilder<PerformanceModule>& t);

private:
    bool isVisible_ = false;
};

}  // namespace OrvoGames::OrvoConsole
