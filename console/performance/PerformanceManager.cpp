/*
 * Controls an overlay of FPS, RAM and audio modules: it holds their settings, finds them among its
 * children and passes changes on to them. Start leads to Init, which looks up the monitors and
 * managers and applies the stored position and states; hot keys and focus refreshes wait until
 * m_initialized is set. Setters store a value first and then tell the modules concerned, so a
 * setting is kept even when its module is absent. Presets, Enable and Disable change what the
 * modules show without touching the stored per-module states. The read-outs come from the
 * monitors.
 */
#include "console/performance/PerformanceManager.h"

#include <algorithm>

#include "console/performance/Performance_AudioManager.h"
#include "console/performance/Performance_AudioMonitor.h"
#include "console/performance/Performance_FloatString.h"
#include "console/performance/Performance_FpsManager.h"
#include "console/performance/Performance_FpsMonitor.h"
#include "console/performance/Performance_IntString.h"
#include "console/performance/Performance_RamManager.h"
#include "console/performance/Performance_RamMonitor.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"

namespace OrvoGames::OrvoConsole::Performance {

using engine::Input;
using engine::KeyCode;

namespace {

// The designer ranges of the settings.
int ClampResolution(int v) {
    // Values outside the range are moved to its nearest end and not refused: 5 becomes 10 and 1000
    // becomes 300.
    return std::clamp(v, 10, 300);
}
int ClampRate(int v) {
    // The lower end of 1 keeps a rate of zero or below from being stored: 0 becomes 1, and 500
    // becomes 200.
    return std::clamp(v, 1, 200);
}

// A setting's setter: store it, then re-apply the parameters of the module that shows it.
template <class T, class V>
void Store(T& field, const V& value, Performance_ModuleManager* module) {
    // The field is written first because UpdateParameters receives no value; a manager that reads
    // the settings during the call then finds the new one. With no module the value is just
    // stored.
    field = value;
    if (module) module->UpdateParameters();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lifecycle

void PerformanceManager::Start() {
    // A second overlay has destroyed itself in Awake; until the end of the frame it must not
    // touch anything.
    if (IsRegistered()) Init();
}

// Prepares the overlay: looks up the modules, places them, applies their states and, if it should
// start hidden, turns them off. Reached from Start, or from Enable when that comes first. A
// pointer may stay null when its child is missing, which is why the rest of the class tests them
// before use.
void PerformanceManager::Init() {
    if (m_keepAlive) engine::DontDestroyOnLoad(*transform()->root()->gameObject());
    engine::GameObject* self = gameObject();
    m_fpsMonitor = self->GetComponentInChildren<Performance_FpsMonitor>(true);
    m_ramMonitor = self->GetComponentInChildren<Performance_RamMonitor>(true);
    m_audioMonitor = self->GetComponentInChildren<Performance_AudioMonitor>(true);
    m_fpsManager = self->GetComponentInChildren<Performance_FpsManager>(true);
    m_ramManager = self->GetComponentInChildren<Performance_RamManager>(true);
    m_audioManager = self->GetComponentInChildren<Performance_AudioManager>(true);

    if (m_fpsManager) m_fpsManager->SetPosition(m_graphModulePosition);
    if (m_ramManager) m_ramManager->SetPosition(m_graphModulePosition);
    if (m_audioManager) m_audioManager->SetPosition(m_graphModulePosition);
    // These states are applied even when the overlay starts hidden: the switch to OFF below then
    // has them to remember, and Enable can bring them back.
    if (m_fpsManager) m_fpsManager->SetState(m_fpsModuleState, false);
    if (m_ramManager) m_ramManager->SetState(m_ramModuleState, false);
    if (m_audioManager) m_audioManager->SetState(m_audioModuleState, false);

    if (!m_enableOnStartup) {
        // m_active has to be true here so that this takes the Disable path; Enable would call Init
        // again while m_initialized is still false.
        ToggleActive();
        // Enable and Disable work on the modules and leave the canvas alone, so the canvas must be
        // on for a later Enable to show anything.
        if (auto* canvas = self->GetComponent<engine::Canvas>()) canvas->SetEnabled(true);
    }
    m_initialized = true;
}

void PerformanceManager::Update() {
    if (!m_initialized) return;
    if (m_focused && m_enableHotkeys) CheckForHotkeyPresses();
}

void PerformanceManager::OnApplicationFocus(bool hasFocus) {
    m_focused = hasFocus;
    // Parameters are refreshed when focus returns, not when it is lost; a focus event before Init
    // just records the flag.
    if (m_initialized && hasFocus) RefreshAllParameters();
}

// Both Dispose calls are static, so they affect whoever uses those string classes and not just
// this object's modules.
void PerformanceManager::OnSingletonDestroy() {
    Performance_IntString::Dispose();
    Performance_FloatString::Dispose();
}

// ---------------------------------------------------------------------------------------------
// Hot keys

void PerformanceManager::CheckForHotkeyPresses() {
    if (CheckForChord(m_toggleModeKeyCode, m_toggleModeCtrl, m_toggleModeAlt)) ToggleModes();
    if (CheckForChord(m_toggleActiveKeyCode, m_toggleActiveCtrl, m_toggleActiveAlt)) ToggleActive();
}

// Either side's modifier key counts, so with both flags set there are four left and right pairings
// to try. With neither flag set the modifiers are not looked at: the plain key fires even while
// Ctrl is held.
bool PerformanceManager::CheckForChord(KeyCode key, bool ctrl, bool alt) {
    if (ctrl && alt)
        return CheckFor3KeyPress(key, KeyCode::LeftCtrl, KeyCode::LeftAlt) ||
               CheckFor3KeyPress(key, KeyCode::RightCtrl, KeyCode::LeftAlt) ||
               CheckFor3KeyPress(key, KeyCode::RightCtrl, KeyCode::RightAlt) ||
               CheckFor3KeyPress(key, KeyCode::LeftCtrl, KeyCode::RightAlt);
    if (ctrl)
        return CheckFor2KeyPress(key, KeyCode::LeftCtrl) ||
               CheckFor2KeyPress(key, KeyCode::RightCtrl);
    if (alt)
        return CheckFor2KeyPress(key, KeyCode::LeftAlt) ||
               CheckFor2KeyPress(key, KeyCode::RightAlt);
    return CheckFor1KeyPress(key);
}

bool PerformanceManager::CheckFor1KeyPress(KeyCode key) {
    return Input::GetKeyDown(key);
}

// Fires in the frame in which one key goes down while the other is held, so the order of pressing
// does not matter and holding the chord does not repeat it. With Ctrl held and G pressed, the
// first half matches; with G held and Ctrl pressed, the second.
bool PerformanceManager::CheckFor2KeyPress(KeyCode key1, KeyCode key2) {
    return (Input::GetKeyDown(key1) && Input::GetKey(key2)) ||
           (Input::GetKeyDown(key2) && Input::GetKey(key1));
}

// The same rule for three keys: one is newly pressed and the other two are down, with one line for
// each key that may come last.
bool PerformanceManager::CheckFor3KeyPress(KeyCode key1, KeyCode key2, KeyCode key3) {
    return (Input::GetKeyDown(key1) && Input::GetKey(key2) && Input::GetKey(key3)) ||
           (Input::GetKeyDown(key2) && Input::GetKey(key1) && Input::GetKey(key3)) ||
           (Input::GetKeyDown(key3) && Input::GetKey(key1) && Input::GetKey(key2));
}

// ---------------------------------------------------------------------------------------------
// Operations

void PerformanceManager::MoveModules(ModulePosition position) {
    // Moves the modules without storing the position; SetGraphModulePosition stores it first and
    // then calls this.
    if (m_fpsManager) m_fpsManager->SetPosition(position);
    if (m_ramManager) m_ramManager->SetPosition(position);
    if (m_audioManager) m_audioManager->SetPosition(position);
}

// The three graph modules share one position, so naming any of them moves them together and
// replaces m_graphModulePosition. ADVANCED changes nothing.
void PerformanceManager::SetModulePosition(ModuleType moduleType, ModulePosition modulePosition) {
    switch (moduleType) {
        case ModuleType::FPS:
        case ModuleType::RAM:
        case ModuleType::AUDIO:
            m_graphModulePosition = modulePosition;
            if (m_ramManager) m_ramManager->SetPosition(modulePosition);
            if (m_fpsManager) m_fpsManager->SetPosition(modulePosition);
            if (m_audioManager) m_audioManager->SetPosition(modulePosition);
            break;
        default:
            break;
    }
}

// Changes what one module shows now and leaves its stored setting, such as m_fpsModuleState, as it
// was; SetFpsModuleState and its RAM and audio counterparts change both. ADVANCED falls to the
// default and does nothing.
void PerformanceManager::SetModuleMode(ModuleType moduleType, ModuleState moduleState) {
    switch (moduleType) {
        case ModuleType::FPS:
            if (m_fpsManager) m_fpsManager->SetState(moduleState, false);
            break;
        case ModuleType::RAM:
            if (m_ramManager) m_ramManager->SetState(moduleState, false);
            break;
        case ModuleType::AUDIO:
            if (m_audioManager) m_audioManager->SetState(moduleState, false);
            break;
        default:
            break;
    }
}

// Picks a state for each of the three modules and applies them at the end, so one call replaces
// the whole combination. The position and the stored per-module states are left alone.
void PerformanceManager::SetPreset(ModulePreset modulePreset) {
    // Recorded before the switch, so ToggleModes continues from this value even when the preset
    // turns out to be unsupported.
    m_modulePresetState = modulePreset;
    using S = ModuleState;
    // Left unset here: each supported case assigns all three, and the default returns before they
    // are read. A new case must do the same.
    S fps, ram, audio;
    switch (modulePreset) {
        case ModulePreset::FPS_BASIC:
        // There is no ADVANCED module to show, so this preset gives the same states as FPS_BASIC.
        case ModulePreset::FPS_BASIC_ADVANCED_FULL:
            fps = S::BASIC, ram = S::OFF, audio = S::OFF;
            break;
        case ModulePreset::FPS_TEXT:
            fps = S::TEXT, ram = S::OFF, audio = S::OFF;
            break;
        case ModulePreset::FPS_FULL:
            fps = S::FULL, ram = S::OFF, audio = S::OFF;
            break;
        case ModulePreset::FPS_TEXT_RAM_TEXT:
            fps = S::TEXT, ram = S::TEXT, audio = S::OFF;
            break;
        case ModulePreset::FPS_FULL_RAM_TEXT:
            fps = S::FULL, ram = S::TEXT, audio = S::OFF;
            break;
        case ModulePreset::FPS_FULL_RAM_FULL:
            fps = S::FULL, ram = S::FULL, audio = S::OFF;
            break;
        case ModulePreset::FPS_TEXT_RAM_TEXT_AUDIO_TEXT:
            fps = S::TEXT, ram = S::TEXT, audio = S::TEXT;
            break;
        case ModulePreset::FPS_FULL_RAM_TEXT_AUDIO_TEXT:
            fps = S::FULL, ram = S::TEXT, audio = S::TEXT;
            break;
        case ModulePreset::FPS_FULL_RAM_FULL_AUDIO_TEXT:
            fps = S::FULL, ram = S::FULL, audio = S::TEXT;
            break;
        case ModulePreset::FPS_FULL_RAM_FULL_AUDIO_FULL:
        case ModulePreset::FPS_FULL_RAM_FULL_AUDIO_FULL_ADVANCED_FULL:
            fps = S::FULL, ram = S::FULL, audio = S::FULL;
            break;
        default:
            engine::Log::Warning(
                "[PlotraManager]::SetPreset - Tried to set a preset that is not supported.");
            return;
    }
    if (m_fpsManager) m_fpsManager->SetState(fps, false);
    if (m_ramManager) m_ramManager->SetState(ram, false);
    if (m_audioManager) m_audioManager->SetState(audio, false);
}

// Steps through the presets by number and wraps at the end: with 12 presets, 3 goes to 4 and 11
// goes back to 0. This relies on the preset values running from 0 without gaps and on
// kModulePresetCount matching them. Presets 9 and 10 give the same module states, as do 11 and 0,
// so those two steps show no difference by themselves.
void PerformanceManager::ToggleModes() {
    const int current = int(m_modulePresetState);
    const int next = current < kModulePresetCount - 1 ? current + 1 : 0;
    SetPreset(ModulePreset(next));
}

void PerformanceManager::ToggleActive() {
    if (m_active)
        Disable();
    else
        Enable();
}

// Brings back the state each module had before Disable. When Init has not run yet there is no
// earlier state to restore, so Init applies the stored ones instead.
void PerformanceManager::Enable() {
    if (m_active) return;
    if (!m_initialized) {
        Init();
        return;
    }
    if (m_fpsManager) m_fpsManager->RestorePreviousState();
    if (m_ramManager) m_ramManager->RestorePreviousState();
    if (m_audioManager) m_audioManager->RestorePreviousState();
    m_active = true;
}

// silentUpdate is false so that each module remembers the state that OFF replaces, which Enable
// then restores. The guard matters for that: a second pass would put OFF over OFF and could lose
// the remembered state.
void PerformanceManager::Disable() {
    if (!m_active) return;
    if (m_fpsManager) m_fpsManager->SetState(ModuleState::OFF, false);
    if (m_ramManager) m_ramManager->SetState(ModuleState::OFF, false);
    if (m_audioManager) m_audioManager->SetState(ModuleState::OFF, false);
    m_active = false;
}

// For settings that concern all three modules, such as background and mode; a parameter of a
// single module goes through Store and updates just that one.
void PerformanceManager::UpdateAllParameters() {
    if (m_fpsManager) m_fpsManager->UpdateParameters();
    if (m_ramManager) m_ramManager->UpdateParameters();
    if (m_audioManager) m_audioManager->UpdateParameters();
}

void PerformanceManager::RefreshAllParameters() {
    if (m_fpsManager) m_fpsManager->RefreshParameters();
    if (m_ramManager) m_ramManager->RefreshParameters();
    if (m_audioManager) m_audioManager->RefreshParameters();
}

// ---------------------------------------------------------------------------------------------
// Settings

void PerformanceManager::SetPlotraMode(Mode value) {
    m_plotraMode = value;
    UpdateAllParameters();
}
void PerformanceManager::SetBackground(bool value) {
    m_background = value;
    UpdateAllParameters();
}
void PerformanceManager::SetBackgroundColor(const engine::Color& value) {
    m_backgroundColor = value;
    UpdateAllParameters();
}
void PerformanceManager::SetGraphModulePosition(ModulePosition value) {
    m_graphModulePosition = value;
    MoveModules(value);
}
void PerformanceManager::SetFpsModuleState(ModuleState value) {
    m_fpsModuleState = value;
    if (m_fpsManager) m_fpsManager->SetState(value, false);
}
void PerformanceManager::SetGoodFPSColor(const engine::Color& value) {
    Store(m_goodFpsColor, value, m_fpsManager.get());
}
void PerformanceManager::SetCautionFPSColor(const engine::Color& value) {
    Store(m_cautionFpsColor, value, m_fpsManager.get());
}
void PerformanceManager::SetCriticalFPSColor(const engine::Color& value) {
    Store(m_criticalFpsColor, value, m_fpsManager.get());
}
void PerformanceManager::SetGoodFPSThreshold(int value) {
    Store(m_goodFpsThreshold, value, m_fpsManager.get());
}
void PerformanceManager::SetCautionFPSThreshold(int value) {
    Store(m_cautionFpsThreshold, value, m_fpsManager.get());
}
// The value is clamped before it is stored, so the setting can end up different from what was
// passed: 500 is kept as 300. The other graph resolutions and the text update rates work the same
// way.
void PerformanceManager::SetFpsGraphResolution(int value) {
    Store(m_fpsGraphResolution, ClampResolution(value), m_fpsManager.get());
}
void PerformanceManager::SetFpsTextUpdateRate(int value) {
    Store(m_fpsTextUpdateRate, ClampRate(value), m_fpsManager.get());
}
void PerformanceManager::SetRamModuleState(ModuleState value) {
    m_ramModuleState = value;
    if (m_ramManager) m_ramManager->SetState(value, false);
}
void PerformanceManager::SetAllocatedRamColor(const engine::Color& value) {
    Store(m_allocatedRamColor, value, m_ramManager.get());
}
void PerformanceManager::SetReservedRamColor(const engine::Color& value) {
    Store(m_reservedRamColor, value, m_ramManager.get());
}
void PerformanceManager::SetMonoRamColor(const engine::Color& value) {
    Store(m_monoRamColor, value, m_ramManager.get());
}
void PerformanceManager::SetRamGraphResolution(int value) {
    Store(m_ramGraphResolution, ClampResolution(value), m_ramManager.get());
}
void PerformanceManager::SetRamTextUpdateRate(int value) {
    Store(m_ramTextUpdateRate, ClampRate(value), m_ramManager.get());
}
void PerformanceManager::SetAudioModuleState(ModuleState value) {
    m_audioModuleState = value;
    if (m_audioManager) m_audioManager->SetState(value, false);
}
void PerformanceManager::SetAudioListener(engine::AudioListener* value) {
    Store(m_audioListener, value, m_audioManager.get());
}
void PerformanceManager::SetFindAudioListenerInCameraIfNull(LookForAudioListener value) {
    Store(m_findAudioListenerInCameraIfNull, value, m_audioManager.get());
}
void PerformanceManager::SetAudioGraphColor(const engine::Color& value) {
    Store(m_audioGraphColor, value, m_audioManager.get());
}
void PerformanceManager::SetAudioGraphResolution(int value) {
    Store(m_audioGraphResolution, ClampResolution(value), m_audioManager.get());
}
void PerformanceManager::SetAudioTextUpdateRate(int value) {
    Store(m_audioTextUpdateRate, ClampRate(value), m_audioManager.get());
}
void PerformanceManager::SetFftWindow(engine::FFTWindow value) {
    Store(m_FFTWindow, value, m_audioManager.get());
}
void PerformanceManager::SetSpectrumSize(int value) {
    Store(m_spectrumSize, value, m_audioManager.get());
}

// ---------------------------------------------------------------------------------------------
// Read-outs

float PerformanceManager::CurrentFPS() const {
    // Without a monitor, which is also the case before Init has run, the FPS and RAM read-outs
    // give 0. The monitor's number is converted to float.
    return m_fpsMonitor ? float(m_fpsMonitor->CurrentFPS()) : 0.0f;
}
float PerformanceManager::AverageFPS() const {
    return m_fpsMonitor ? float(m_fpsMonitor->AverageFPS()) : 0.0f;
}
float PerformanceManager::MinFPS() const {
    return m_fpsMonitor ? float(m_fpsMonitor->OnePercentFPS()) : 0.0f;
}
float PerformanceManager::MaxFPS() const {
    return m_fpsMonitor ? float(m_fpsMonitor->Zero1PercentFps()) : 0.0f;
}
float PerformanceManager::AllocatedRam() const {
    return m_ramMonitor ? m_ramMonitor->AllocatedRam() : 0.0f;
}
float PerformanceManager::ReservedRam() const {
    return m_ramMonitor ? m_ramMonitor->ReservedRam() : 0.0f;
}
float PerformanceManager::MonoRam() const {
    return m_ramMonitor ? m_ramMonitor->MonoRam() : 0.0f;
}
// The span is a view and does not own its samples, so use it at once and copy what must be kept.
// It is empty when there is no audio monitor.
std::span<const float> PerformanceManager::Spectrum() const {
    return m_audioMonitor ? m_audioMonitor->Spectrum() : std::span<const float>();
}
float PerformanceManager::MaxDB() const {
    // The fallback is -80 and not 0, since on a decibel scale 0 does not mean silence.
    return m_audioMonitor ? m_audioMonitor->MaxDB() : -80.0f;
}

// ---------------------------------------------------------------------------------------------

void PerformanceManager::Reflect(engine::TypeBuilder<PerformanceManager>& t) {
    using P = PerformanceManager;
    // Fields are registered by member, without the setters, so the clamping and module updates in
    // the setters belong to the properties further down.
    t.Field("m_plotraMode", &P::m_plotraMode);
    t.Field("m_enableOnStartup", &P::m_enableOnStartup);
    t.Field("m_keepAlive", &P::m_keepAlive);
    t.Field("m_background", &P::m_background);
    t.Field("m_backgroundColor", &P::m_backgroundColor);
    t.Field("m_graphModulePosition", &P::m_graphModulePosition);
    t.Field("m_fpsModuleState", &P::m_fpsModuleState);
    t.Field("m_goodFpsColor", &P::m_goodFpsColor);
    t.Field("m_cautionFpsColor", &P::m_cautionFpsColor);
    t.Field("m_criticalFpsColor", &P::m_criticalFpsColor);
    t.Field("m_goodFpsThreshold", &P::m_goodFpsThreshold);
    t.Field("m_cautionFpsThreshold", &P::m_cautionFpsThreshold);
    t.Field("m_fpsGraphResolution", &P::m_fpsGraphResolution);
    t.Field("m_fpsTextUpdateRate", &P::m_fpsTextUpdateRate);
    t.Field("m_ramModuleState", &P::m_ramModuleState);
    t.Field("m_allocatedRamColor", &P::m_allocatedRamColor);
    t.Field("m_reservedRamColor", &P::m_reservedRamColor);
    t.Field("m_monoRamColor", &P::m_monoRamColor);
    t.Field("m_ramGraphResolution", &P::m_ramGraphResolution);
    t.Field("m_ramTextUpdateRate", &P::m_ramTextUpdateRate);
    t.Field("m_audioModuleState", &P::m_audioModuleState);
    t.Field("m_audioListener", &P::m_audioListener);
    t.Field("m_findAudioListenerInCameraIfNull", &P::m_findAudioListenerInCameraIfNull);
    t.Field("m_audioGraphColor", &P::m_audioGraphColor);
    t.Field("m_audioGraphResolution", &P::m_audioGraphResolution);
    t.Field("m_audioTextUpdateRate", &P::m_audioTextUpdateRate);
    t.Field("m_FFTWindow", &P::m_FFTWindow);
    t.Field("m_spectrumSize", &P::m_spectrumSize);
    t.Field("m_enableHotkeys", &P::m_enableHotkeys);
    t.Field("m_toggleModeKeyCode", &P::m_toggleModeKeyCode);
    t.Field("m_toggleModeCtrl", &P::m_toggleModeCtrl);
    t.Field("m_toggleModeAlt", &P::m_toggleModeAlt);
    t.Field("m_toggleActiveKeyCode", &P::m_toggleActiveKeyCode);
    t.Field("m_toggleActiveCtrl", &P::m_toggleActiveCtrl);
    t.Field("m_toggleActiveAlt", &P::m_toggleActiveAlt);
    t.Field("m_initialized", &P::m_initialized, engine::FieldFlags::Public);
    t.Field("m_active", &P::m_active, engine::FieldFlags::Public);
    t.Field("m_focused", &P::m_focused, engine::FieldFlags::Public);
    t.Field("m_modulePresetState", &P::m_modulePresetState, engine::FieldFlags::Public);

    t.Property("PlotraMode", &P::PlotraMode, &P::SetPlotraMode);
    // Registered with a getter alone, so this one, KeepAlive and the read-outs can be read but not
    // written as properties.
    t.Property("EnableOnStartup", &P::EnableOnStartup);
    t.Property("KeepAlive", &P::KeepAlive);
    t.Property("Background", &P::Background, &P::SetBackground);
    t.Property("BackgroundColor", &P::BackgroundColor, &P::SetBackgroundColor);
    t.Property("GraphModulePosition", &P::GraphModulePosition, &P::SetGraphModulePosition);
    t.Property("FpsModuleState", &P::FpsModuleState, &P::SetFpsModuleState);
    t.Property("GoodFPSColor", &P::GoodFPSColor, &P::SetGoodFPSColor);
    t.Property("CautionFPSColor", &P::CautionFPSColor, &P::SetCautionFPSColor);
    t.Property("CriticalFPSColor", &P::CriticalFPSColor, &P::SetCriticalFPSColor);
    t.Property("GoodFPSThreshold", &P::GoodFPSThreshold, &P::SetGoodFPSThreshold);
    t.Property("CautionFPSThreshold", &P::CautionFPSThreshold, &P::SetCautionFPSThreshold);
    t.Property("FpsGraphResolution", &P::FpsGraphResolution, &P::SetFpsGraphResolution);
    t.Property("FpsTextUpdateRate", &P::FpsTextUpdateRate, &P::SetFpsTextUpdateRate);
    t.Property("RamModuleState", &P::RamModuleState, &P::SetRamModuleState);
    t.Property("AllocatedRamColor", &P::AllocatedRamColor, &P::SetAllocatedRamColor);
    t.Property("ReservedRamColor", &P::ReservedRamColor, &P::SetReservedRamColor);
    t.Property("MonoRamColor", &P::MonoRamColor, &P::SetMonoRamColor);
    t.Property("RamGraphResolution", &P::RamGraphResolution, &P::SetRamGraphResolution);
    t.Property("RamTextUpdateRate", &P::RamTextUpdateRate, &P::SetRamTextUpdateRate);
    t.Property("AudioModuleState", &P::AudioModuleState, &P::SetAudioModuleState);
    t.Property("AudioGraphColor", &P::AudioGraphColor, &P::SetAudioGraphColor);
    t.Property("AudioGraphResolution", &P::AudioGraphResolution, &P::SetAudioGraphResolution);
    t.Property("AudioTextUpdateRate", &P::AudioTextUpdateRate, &P::SetAudioTextUpdateRate);
    t.Property("FftWindow", &P::FftWindow, &P::SetFftWindow);
    t.Property("SpectrumSize", &P::SpectrumSize, &P::SetSpectrumSize);
    t.Property("CurrentFPS", &P::CurrentFPS);
    t.Property("AverageFPS", &P::AverageFPS);
    t.Property("MinFPS", &P::MinFPS);
    t.Property("MaxFPS", &P::MaxFPS);
    t.Property("AllocatedRam", &P::AllocatedRam);
    t.Property("ReservedRam", &P::ReservedRam);
    t.Property("MonoRam", &P::MonoRam);
    t.Property("MaxDB", &P::MaxDB);
    t.Method("SetPreset", &P::SetPreset);
    t.Method("ToggleModes", &P::ToggleModes);
    t.Method("ToggleActive", &P::ToggleActive);
    t.Method("Enable", &P::Enable);
    t.Method("Disable", &P::Disable);
}

}  // namespace OrvoGames::OrvoConsole::Performance
