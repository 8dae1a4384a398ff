/*
 * Runs the console's shell: it builds a menu link per module, shows the selected module and slides
 * the root aside for the menu. Start builds the links before it closes the console, and from then
 * on SetIsOpen decides where modules live and which are visible. Select handles link changes, and
 * the pin toggle writes to whichever module Select handled last.
 */
#include "console/OrvoConsole.h"

#include <any>
#include <span>

#include "console/ModuleLink.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace OrvoGames::OrvoConsole {

using DisplayMode = OrvoConsoleModule::DisplayMode;

void OrvoConsole::Awake() {
    engine::DontDestroyOnLoad(*gameObject());
    versionFooter->SetText(Version);
    pinListener_ = modulePinToggle->onValueChanged.AddListener([this](std::span<const std::any> a) {
        _currentModule->SetKeepInGame(std::any_cast<bool>(a[0]));
    });
}

void OrvoConsole::OnDestroy() {
    if (modulePinToggle) modulePinToggle->onValueChanged.RemoveListener(pinListener_);
}

void OrvoConsole::Start() {
    InitUI();
    // Building the menu makes the selected module visible, so closing comes second and hides
    // whatever is not pinned.
    SetIsOpen(false);
}

void OrvoConsole::InitUI() {
    for (const engine::Ref<OrvoConsoleModule>& module : modules) {
        ModuleLink* link = engine::Instantiate(*moduleLinksPrefab, moduleLinksRoot->transform());
        // The callback outlives the loop, so it captures this pointer by value and not the loop's
        // reference.
        OrvoConsoleModule* m = module.get();
        link->Initialise(
            moduleLinksToggleGroup, [this, m](bool isOn) { Select(*m, isOn); }, *m);
        _moduleLinkToModule.emplace_back(link, module);
    }
    // The group would select its first entry on its own first frame, after the console has
    // closed, and so show that module over the game; selecting it now keeps the closed console
    // clean.
    moduleLinksToggleGroup->EnsureValidState();
}

void OrvoConsole::Select(OrvoConsoleModule& module, bool isOn) {
    module.SetIsVisible(isOn);
    moduleHeader->SetText(module.moduleName);
    // This must be set before the pin toggle changes: if SetIsOn raises the pin listener, the
    // value has to go back to this module and not to the previous one.
    _currentModule = &module;
    modulePinToggle->gameObject()->SetActive(module.CanBeLocked());
    modulePinToggle->SetIsOn(module.KeepInGame());
    module.SetDisplayMode(IsOpen() ? DisplayMode::InConsole : DisplayMode::InGame);
}

void OrvoConsole::SetIsOpen(bool open) {
    // Only a real change is logged, but a repeated call still reapplies every module's mode and
    // visibility.
    if (open != _isOpen) engine::EventLog::Write(open ? "console_opened" : "console_closed");
    _isOpen = open;
    consoleRoot->gameObject()->SetActive(open);
    for (const auto& module : modules)
        module->SetDisplayMode(open ? DisplayMode::InConsole : DisplayMode::InGame);
    if (!open) {
        for (const auto& module : modules) module->SetIsVisible(module->KeepInGame());
        return;
    }
    // A pinned module whose link is off is hidden while the console is open. Its pin is untouched,
    // so closing shows it again.
    for (const auto& [link, module] : _moduleLinkToModule)
        module->SetIsVisible(link->toggle->isOn());
}

void OrvoConsole::SetIsMenuOpen(bool open) {
    _isMenuOpen = open;
    // Two slides running at once would both write the root's offsets each frame.
    if (_currentAnimation) StopCoroutine(_currentAnimation);
    // The slide starts from the current offset, so reversing it halfway does not make the root
    // jump.
    _currentAnimation = StartCoroutine(Slide(consoleRoot->offsetMin().x, open ? kMenuWidth : 0));
}

engine::Routine OrvoConsole::Slide(float start, float end) {
    engine::RectTransform& rect = *consoleRoot;
    const auto place = [&rect](float x) {
        // Both corners get the same x and keep their own y, which moves the root without changing
        // its width.
        rect.SetOffsetMin({x, rect.offsetMin().y});
        rect.SetOffsetMax({x, rect.offsetMax().y});
    };
    float remaining = kSlideSeconds;
    while (remaining > 0) {
        // The fraction grows from 0 to 1 as time runs out: with half the time left, a slide from 0
        // to 100 stands at 50.
        place(start + (end - start) * (1 - remaining / kSlideSeconds));
        remaining -= engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // The loop's last step usually falls short of the end, so the final position is set exactly.
    place(end);
    _currentAnimation = {};
}

void OrvoConsole::Reflect(engine::TypeBuilder<OrvoConsole>& t) {
    t.Field("versionFooter", &OrvoConsole::versionFooter);
    t.Field("consoleRoot", &OrvoConsole::consoleRoot);
    t.Field("moduleLinksPrefab", &OrvoConsole::moduleLinksPrefab);
    t.Field("moduleLinksRoot", &OrvoConsole::moduleLinksRoot);
    t.Field("moduleHeader", &OrvoConsole::moduleHeader);
    t.Field("modulePinToggle", &OrvoConsole::modulePinToggle);
    t.Field("moduleLinksToggleGroup", &OrvoConsole::moduleLinksToggleGroup);
    t.Field("modules", &OrvoConsole::modules);
    // Writing these properties goes through the setters, with all their effects.
    t.Property("IsOpen", &OrvoConsole::IsOpen, &OrvoConsole::SetIsOpen);
    t.Property("IsMenuOpen", &OrvoConsole::IsMenuOpen, &OrvoConsole::SetIsMenuOpen);
    t.Method("ToggleConsole", &OrvoConsole::ToggleConsole);
    t.Method("ToggleMenu", &OrvoConsole::ToggleMenu);
}

}  // namespace OrvoGames::OrvoConsole
