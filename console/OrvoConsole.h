#pragma once
// OrvoConsole: the developer console's shell — a sliding panel with a menu of modules, a header
// naming the current module, a pin toggle and a version footer. It sits on the root of the
// packaged console asset (content/resources/console/OrvoConsole.prefab.json), which BootStrap
// copies once per process; the copy survives scene loads. The game never references it.
//
// On its first frame the shell builds the menu (one ModuleLink copy per module, all in one toggle
// group, the first selected) and closes itself. Open, only the selected module shows, inside the
// panel; closed, only pinned modules (KeepInGame) show, in their in-game place. ToggleConsole and
// ToggleMenu are meant for the asset's buttons and events (the hidden Activator's OnActivated opens
// and closes the console); no code calls them. Opening and closing are game events
// ("console_opened", "console_closed" in the --events log).
//
// The menu slide: the panel's left and right offsets move linearly to 400 (menu shown) or 0 over
// 0.1 s of game time; a new slide starts from the current offset and stops the running one. While
// game time is frozen the slide waits.

#include <string>
#include <utility>
#include <vector>

#include "console/OrvoConsoleModule.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace OrvoGames::OrvoConsole {

class ModuleLink;

class OrvoConsole : public engine::Behaviour {
    ENGINE_TYPE(OrvoConsole, engine::Behaviour)
public:
    static constexpr const char* Version = "v0.1.1";
    /// Offset of the panel while the menu shows, in canvas units.
    static constexpr float kMenuWidth = 400;
    static constexpr float kSlideSeconds = 0.1f;

    engine::Ref<engine::Text> versionFooter;
    engine::Ref<engine::RectTransform> consoleRoot;
    engine::Ref<ModuleLink> moduleLinksPrefab;
    engine::Ref<engine::RectTransform> moduleLinksRoot;
    engine::Ref<engine::Text> moduleHeader;
    engine::Ref<engine::Toggle> modulePinToggle;
    engine::Ref<engine::ToggleGroup> moduleLinksToggleGroup;
    std::vector<engine::Ref<OrvoConsoleModule>> modules;

    bool IsOpen() const { return _isOpen; }
    void SetIsOpen(bool open);
    bool IsMenuOpen() const { return _isMenuOpen; }
    void SetIsMenuOpen(bool open);
    OrvoConsoleModule* CurrentModule() const { return _currentModule.get(); }

    void ToggleConsole() { SetIsOpen(!IsOpen()); }
    void ToggleMenu() { SetIsMenuOpen(!IsMenuOpen()); }

    /// The menu entries with their modules, in menu order.
    const std::vector<std::pair<engine::Ref<ModuleLink>, engine::Ref<OrvoConsoleModule>>>&
    moduleLinks() const {
        return _moduleLinkToModule;
    }

    static void Reflect(engine::TypeBuilder<OrvoConsole>& t);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitUI();
    void Select(OrvoConsoleModule& module, bool isOn);
    engine::Routine Slide(float start, float end);

    // One value for the whole process, as the console is.
    static inline bool _isOpen = false;
    engine::RoutineHandle _currentAnimation;
    std::vector<std::pair<engine::Ref<ModuleLink>, engine::Ref<OrvoConsoleModule>>>
        _moduleLinkToModule;
    bool _isMenuOpen = false;
    engine::Ref<OrvoConsoleModule> _currentModule;
    int pinListener_ = 0;
};

}  // namespace OrvoGames::OrvoConsole
