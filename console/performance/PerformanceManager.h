#pragma once
// PerformanceManager: the root of the performance overlay — the frame-rate, memory and audio
// modules below it. It owns every setting of the overlay, places the modules in a screen corner,
// sets their display states, cycles presets and shows or hides the whole overlay from hot keys
// (Ctrl+G and Ctrl+H by default, either Ctrl key, pressed before or after the letter), re-applies
// parameters when the application regains focus, and forwards the monitors' read-outs.
//
// Its object carries the overlay's root rectangle and a Canvas. The console's performance module
// hosts it: it activates or deactivates this object to show or hide everything, and re-parents the
// root rectangle; the overlay needs nothing else from its host.
//
// First frame (Init): marks the hierarchy's root to survive scene loads (KeepAlive), finds the
// three monitors and three module managers among its object and descendants, moves the modules to
// GraphModulePosition and gives each its configured state; with EnableOnStartup false it then
// disables every module. Setting a property re-applies the affected modules' parameters, which
// also puts them back to their configured state. Destroying the manager empties the shared number
// tables (Performance_IntString, Performance_FloatString).
//
// Content:
//     {"type": "PerformanceManager", "fields": {"m_graphModulePosition": "TOP_RIGHT",
//      "m_fpsModuleState": "FULL", "m_goodFpsThreshold": 60, "m_fpsGraphResolution": 150, ...}}

#include <span>

#include "console/performance/IModifiableState.h"
#include "console/performance/IMovable.h"
#include "console/performance/PerformanceEnums.h"
#include "console/performance/Performance_Singleton.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/FFTWindow.h"
#include "engine/math/Color.h"
#include "engine/platform/KeyCode.h"

namespace OrvoGames::OrvoConsole::Performance {

class Performance_FpsManager;
class Performance_RamManager;
class Performance_AudioManager;
class Performance_FpsMonitor;
class Performance_RamMonitor;
class Performance_AudioMonitor;

class PerformanceManager : public Performance_Singleton<PerformanceManager> {
    ENGINE_TYPE(PerformanceManager, Performance_Singleton<PerformanceManager>)
public:
    using Mode = Performance::Mode;
    using ModuleType = Performance::ModuleType;
    using ModuleState = Performance::ModuleState;
    using ModulePosition = Performance::ModulePosition;
    using LookForAudioListener = Performance::LookForAudioListener;
    using ModulePreset = Performance::ModulePreset;

    // -- Settings (each setter re-applies what depends on it) --
    Mode PlotraMode() const { return m_plotraMode; }
    void SetPlotraMode(Mode value);
    bool EnableOnStartup() const { return m_enableOnStartup; }
    bool KeepAlive() const { return m_keepAlive; }
    bool Background() const { return m_background; }
    void SetBackground(bool value);
    const engine::Color& BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const engine::Color& value);
    ModulePosition GraphModulePosition() const { return m_graphModulePosition; }
    void SetGraphModulePosition(ModulePosition value);

    ModuleState FpsModuleState() const { return m_fpsModuleState; }
    void SetFpsModuleState(ModuleState value);
    const engine::Color& GoodFPSColor() const { return m_goodFpsColor; }
    void SetGoodFPSColor(const engine::Color& value);
    const engine::Color& CautionFPSColor() const { return m_cautionFpsColor; }
    void SetCautionFPSColor(const engine::Color& value);
    const engine::Color& CriticalFPSColor() const { return m_criticalFpsColor; }
    void SetCriticalFPSColor(const engine::Color& value);
    int GoodFPSThreshold() const { return m_goodFpsThreshold; }
    void SetGoodFPSThreshold(int value);
    int CautionFPSThreshold() const { return m_cautionFpsThreshold; }
    void SetCautionFPSThreshold(int value);
    int FpsGraphResolution() const { return m_fpsGraphResolution; }
    void SetFpsGraphResolution(int value);
    int FpsTextUpdateRate() const { return m_fpsTextUpdateRate; }
    void SetFpsTextUpdateRate(int value);

    ModuleState RamModuleState() const { return m_ramModuleState; }
    void SetRamModuleState(ModuleState value);
    const engine::Color& AllocatedRamColor() const { return m_allocatedRamColor; }
    void SetAllocatedRamColor(const engine::Color& value);
    const engine::Color& ReservedRamColor() const { return m_reservedRamColor; }
    void SetReservedRamColor(const engine::Color& value);
    const engine::Color& MonoRamColor() const { return m_monoRamColor; }
    void SetMonoRamColor(const engine::Color& value);
    int RamGraphResolution() const { return m_ramGraphResolution; }
    void SetRamGraphResolution(int value);
    int RamTextUpdateRate() const { return m_ramTextUpdateRate; }
    void SetRamTextUpdateRate(int value);

    ModuleState AudioModuleState() const { return m_audioModuleState; }
    void SetAudioModuleState(ModuleState value);
    engine::AudioListener* AudioListener() const { return m_audioListener.get(); }
    void SetAudioListener(engine::AudioListener* value);
    LookForAudioListener FindAudioListenerInCameraIfNull() const {
        return m_findAudioListenerInCameraIfNull;
    }
    void SetFindAudioListenerInCameraIfNull(LookForAudioListener value);
    const engine::Color& AudioGraphColor() const { return m_audioGraphColor; }
    void SetAudioGraphColor(const engine::Color& value);
    int AudioGraphResolution() const { return m_audioGraphResolution; }
    void SetAudioGraphResolution(int value);
    int AudioTextUpdateRate() const { return m_audioTextUpdateRate; }
    void SetAudioTextUpdateRate(int value);
    engine::FFTWindow FftWindow() const { return m_FFTWindow; }
    void SetFftWindow(engine::FFTWindow value);
    int SpectrumSize() const { return m_spectrumSize; }
    void SetSpectrumSize(int value);

    // -- Read-outs --
    float CurrentFPS() const;
    float AverageFPS() const;
    /// The 1 % low (not a minimum frame rate).
    float MinFPS() const;
    /// The 0.1 % low (not a maximum frame rate).
    float MaxFPS() const;
    float AllocatedRam() const;
    float ReservedRam() const;
    float MonoRam() const;
    std::span<const float> Spectrum() const;
    float MaxDB() const;

    // -- Operations --
    /// Moves all three modules to `modulePosition` (they share it, whichever of FPS, RAM or AUDIO
    /// is named); ADVANCED or another value does nothing.
    void SetModulePosition(ModuleType moduleType, ModulePosition modulePosition);
    /// That module's state, not silent; the stored setting stays.
    void SetModuleMode(ModuleType moduleType, ModuleState moduleState);
    void SetPreset(ModulePreset modulePreset);
    /// The next preset, wrapping after the last.
    void ToggleModes();
    void ToggleActive();
    void Enable();
    void Disable();

    // -- Runtime state, for the host and tools --
    bool initialized() const { return m_initialized; }
    bool active() const { return m_active; }
    ModulePreset modulePresetState() const { return m_modulePresetState; }

    static void Reflect(engine::TypeBuilder<PerformanceManager>& t);

    // Settings as stored (public for content and the console's discovery).
    Mode m_plotraMode = Mode::FULL;
    bool m_enableOnStartup = true;
    bool m_keepAlive = true;
    bool m_background = true;
    engine::Color m_backgroundColor{0, 0, 0, 0.3f};
    ModulePosition m_graphModulePosition = ModulePosition::TOP_RIGHT;
    ModuleState m_fpsModuleState = ModuleState::FULL;
    engine::Color m_goodFpsColor{118 / 255.0f, 212 / 255.0f, 58 / 255.0f, 1};
    engine::Color m_cautionFpsColor{243 / 255.0f, 232 / 255.0f, 0, 1};
    engine::Color m_criticalFpsColor{220 / 255.0f, 41 / 255.0f, 30 / 255.0f, 1};
    int m_goodFpsThreshold = 60;
    int m_cautionFpsThreshold = 30;
    int m_fpsGraphResolution = 150;
    int m_fpsTextUpdateRate = 3;
    ModuleState m_ramModuleState = ModuleState::FULL;
    engine::Color m_allocatedRamColor{1, 190 / 255.0f, 60 / 255.0f, 1};
    engine::Color m_reservedRamColor{205 / 255.0f, 84 / 255.0f, 229 / 255.0f, 1};
    engine::Color m_monoRamColor{0.3f, 0.65f, 1, 1};
    int m_ramGraphResolution = 150;
    int m_ramTextUpdateRate = 3;
    ModuleState m_audioModuleState = ModuleState::FULL;
    engine::Ref<engine::AudioListener> m_audioListener;
    LookForAudioListener m_findAudioListenerInCameraIfNull = LookForAudioListener::ON_SCENE_LOAD;
    engine::Color m_audioGraphColor = engine::Color::white();
    int m_audioGraphResolution = 81;
    int m_audioTextUpdateRate = 3;
    engine::FFTWindow m_FFTWindow = engine::FFTWindow::Blackman;
    int m_spectrumSize = 512;

    bool m_enableHotkeys = true;
    engine::KeyCode m_toggleModeKeyCode = engine::KeyCode::G;
    bool m_toggleModeCtrl = true;
    bool m_toggleModeAlt = false;
    engine::KeyCode m_toggleActiveKeyCode = engine::KeyCode::H;
    bool m_toggleActiveCtrl = true;
    bool m_toggleActiveAlt = false;

protected:
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnSingletonDestroy() override;

private:
    void Init();
    void CheckForHotkeyPresses();
    /// Whether the chord of `key` with the given modifier flags fired this frame.
    static bool CheckForChord(engine::KeyCode key, bool ctrl, bool alt);
    static bool CheckFor1KeyPress(engine::KeyCode key);
    static bool CheckFor2KeyPress(engine::KeyCode key1, engine::KeyCode key2);
    static bool CheckFor3KeyPress(engine::KeyCode key1, engine::KeyCode key2, engine::KeyCode key3);
    void UpdateAllParameters();
    void RefreshAllParameters();
    void MoveModules(ModulePosition position);

    bool m_initialized = false;
    bool m_active = true;
    bool m_focused = true;
    ModulePreset m_modulePresetState = ModulePreset::FPS_BASIC_ADVANCED_FULL;

    engine::Ref<Performance_FpsManager> m_fpsManager;
    engine::Ref<Performance_RamManager> m_ramManager;
    engine::Ref<Performance_AudioManager> m_audioManager;
    engine::Ref<Performance_FpsMonitor> m_fpsMonitor;
    engine::Ref<Performance_RamMonitor> m_ramMonitor;
    engine::Ref<Performance_AudioMonitor> m_audioMonitor;
};

}  // namespace OrvoGames::OrvoConsole::Performance
