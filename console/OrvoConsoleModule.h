#pragma once
// OrvoConsoleModule: the base of every page of the developer console (live debug panel, performance
// overlay, system information, logs). The shell (OrvoConsole) lists its modules in its menu, shows
// the selected one inside the console panel while the console is open, and leaves pinned modules
// (KeepInGame) on screen over the game while it is closed.
//
// A module decides for itself what "visible" means (usually activating its own object) and where it
// sits in each display mode (usually re-parenting a rectangle under an in-game or in-console root).
// The shell passes its open state as the mode: open gives InConsole, closed gives InGame.
//
// Content:
//     {"type": "OrvoGames::OrvoConsole::LiveDebugModule", "fields": {"moduleName": "Live Debug",
//     ...}}

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"

namespace OrvoGames::OrvoConsole {

class OrvoConsoleModule : public engine::Behaviour {
    ENGINE_TYPE(OrvoConsoleModule, engine::Behaviour)
public:
    enum class DisplayMode : std::int32_t { InGame = 0, InConsole = 1 };

    /// The module's title in the menu and the header.
    std::string moduleName;

    /// Pinned: the module stays visible over the game while the console is closed.
    bool KeepInGame() const { return keepInGame_; }
    void SetKeepInGame(bool keep) { keepInGame_ = keep; }

    virtual bool IsVisible() const = 0;
    virtual void SetIsVisible(bool visible) = 0;
    virtual void SetDisplayMode(DisplayMode displayMode) = 0;
    /// Whether the module may be pinned into the game view.
    virtual bool CanBeLocked() const = 0;

    static void Reflect(engine::TypeBuilder<OrvoConsoleModule>& t);

private:
    bool keepInGame_ = false;
};

}  // namespace OrvoGames::OrvoConsole
