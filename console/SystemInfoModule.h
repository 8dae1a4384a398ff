#pragma once
// SystemInfoModule: the console page of the system information panel. It only shows and hides its
// object: the page stays in the console and can never be pinned over the game.

#include "console/OrvoConsoleModule.h"

namespace OrvoGames::OrvoConsole {

class SystemInfoModule : public OrvoConsoleModule {
    ENGINE_TYPE(SystemInfoModule, OrvoConsoleModule)
public:
    bool IsVisible() const override { return isVisible_; }
    void SetIsVisible(bool visible) override;
    void SetDisplayMode(DisplayMode) override {}
    bool CanBeLocked() const override { return false; }

private:
    bool isVisible_ = false;
};

}  // namespace OrvoGames::OrvoConsole
