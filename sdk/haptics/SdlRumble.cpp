#include "sdk/haptics/SdlRumble.h"

#include <SDL.h>

#include <algorithm>

namespace SdlRumble {

namespace {

SDL_GameController* OpenFirstController() {
    static SDL_GameController* controller = nullptr;
    static bool triedSubsystem = false;
    if (controller && SDL_GameControllerGetAttached(controller)) return controller;
    if (!triedSubsystem) {
        triedSubsystem = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
    }
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        controller = SDL_GameControllerOpen(i);
        if (controller) return controller;
    }
    return nullptr;
}

}  // namespace

bool Rumble(float strength, int milliseconds) {
    // Only a process that already runs SDL's video (a window) may own devices; a headless run
    // stays free of SDL altogether.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    SDL_GameController* controller = OpenFirstController();
    if (!controller) return false;
    const auto level = Uint16(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    return SDL_GameControllerRumble(controller, level, level, Uint32(std::max(0, milliseconds))) ==
           0;
}

}  // namespace SdlRumble
