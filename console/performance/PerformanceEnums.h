#pragma once
// The overlay's enumerations. They are nested in PerformanceManager (PerformanceManager::Mode and
// so on, the names content and tools use); this header declares them once so that the modules can
// name them without the manager's whole header. Values are part of the settings' stored form.

#include <cstdint>

namespace OrvoGames::OrvoConsole::Performance {

/// Which graph shader draws: FULL with up to 512 values per graph, LIGHT with up to 128.
enum class Mode : std::int32_t { FULL = 0, LIGHT = 1 };
/// ADVANCED names a module this overlay does not have; calls naming it do nothing.
enum class ModuleType : std::int32_t { FPS = 0, RAM = 1, AUDIO = 2, ADVANCED = 3 };
/// FULL texts and graph; TEXT texts only; BASIC like TEXT, the FPS module showing only its main
/// number; BACKGROUND the module's object alone; OFF the module's object inactive.
enum class ModuleState : std::int32_t { FULL = 0, TEXT = 1, BASIC = 2, BACKGROUND = 3, OFF = 4 };
enum class ModulePosition : std::int32_t {
    TOP_RIGHT = 0,
    TOP_LEFT = 1,
    BOTTOM_RIGHT = 2,
    BOTTOM_LEFT = 3,
    FREE = 4
};
/// When the audio module looks for the main camera's listener by itself.
enum class LookForAudioListener : std::int32_t { ALWAYS = 0, ON_SCENE_LOAD = 1, NEVER = 2 };
enum class ModulePreset : std::int32_t {
    FPS_BASIC = 0,
    FPS_TEXT = 1,
    FPS_FULL = 2,
    FPS_TEXT_RAM_TEXT = 3,
    FPS_FULL_RAM_TEXT = 4,
    FPS_FULL_RAM_FULL = 5,
    FPS_TEXT_RAM_TEXT_AUDIO_TEXT = 6,
    FPS_FULL_RAM_TEXT_AUDIO_TEXT = 7,
    FPS_FULL_RAM_FULL_AUDIO_TEXT = 8,
    FPS_FULL_RAM_FULL_AUDIO_FULL = 9,
    FPS_FULL_RAM_FULL_AUDIO_FULL_ADVANCED_FULL = 10,
    FPS_BASIC_ADVANCED_FULL = 11
};
/// The number of ModulePreset members.
inline constexpr int kModulePresetCount = 12;

}  // namespace OrvoGames::OrvoConsole::Performance
