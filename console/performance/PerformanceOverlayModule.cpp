/*
 * Publishes the overlay's enumerations and component classes to the engine's reflection registry,
 * in the code module "OrvoGames.OrvoConsole". The single entry point first has the render, UI and
 * audio engine modules registered, then fills the code module once per process. Enumerations go in
 * first, then the singleton base, the manager, the shared bases, and the FPS, RAM and audio
 * components. Every name passes through one helper that puts the namespace in front, so the short
 * names written here stay consistent with each other.
 */
#include "console/performance/PerformanceOverlayModule.h"

#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_AudioGraph.h"
#include "console/performance/Performance_AudioManager.h"
#include "console/performance/Performance_AudioMonitor.h"
#include "console/performance/Performance_AudioText.h"
#include "console/performance/Performance_FpsGraph.h"
#include "console/performance/Performance_FpsManager.h"
#include "console/performance/Performance_FpsMonitor.h"
#include "console/performance/Performance_FpsText.h"
#include "console/performance/Performance_RamGraph.h"
#include "console/performance/Performance_RamManager.h"
#include "console/performance/Performance_RamMonitor.h"
#include "console/performance/Performance_RamText.h"
#include "engine/audio/AudioModule.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"

namespace OrvoGames::OrvoConsole::Performance {

namespace {

// Ends in "::" because Qualified appends the short name directly, with no separator of its own.
constexpr const char* kPrefix = "OrvoGames::OrvoConsole::Performance::";

// Builds the registered name by plain concatenation: "Performance_FpsText" becomes
// "OrvoGames::OrvoConsole::Performance::Performance_FpsText". The text is not checked against the
// C++ type, so renaming a class means changing its string here as well.
std::string Qualified(const char* name) {
    return std::string(kPrefix) + name;
}

// Ties each enumerator to a text label. The enumerations live in the namespace, but they are
// registered under "PerformanceManager::" to match the aliases that class declares. A new
// enumerator needs its own pair here, since nothing derives the labels from the C++ declaration.
void AddEnums(engine::CodeModule& m) {
    m.AddEnum<Mode>(Qualified("PerformanceManager::Mode"),
                    {{"FULL", Mode::FULL}, {"LIGHT", Mode::LIGHT}});
    m.AddEnum<ModuleType>(Qualified("PerformanceManager::ModuleType"),
                          {{"FPS", ModuleType::FPS},
                           {"RAM", ModuleType::RAM},
                           {"AUDIO", ModuleType::AUDIO},
                           {"ADVANCED", ModuleType::ADVANCED}});
    // FULL is also a label of Mode; the two do not clash because each enumeration has its own
    // table and qualified name.
    m.AddEnum<ModuleState>(Qualified("PerformanceManager::ModuleState"),
                           {{"FULL", ModuleState::FULL},
                            {"TEXT", ModuleState::TEXT},
                            {"BASIC", ModuleState::BASIC},
                            {"BACKGROUND", ModuleState::BACKGROUND},
                            {"OFF", ModuleState::OFF}});
    // Content writes these labels as text, for example "TOP_RIGHT" for m_graphModulePosition, so
    // changing one breaks content that already uses it.
    m.AddEnum<ModulePosition>(Qualified("PerformanceManager::ModulePosition"),
                              {{"TOP_RIGHT", ModulePosition::TOP_RIGHT},
                               {"TOP_LEFT", ModulePosition::TOP_LEFT},
                               {"BOTTOM_RIGHT", ModulePosition::BOTTOM_RIGHT},
                               {"BOTTOM_LEFT", ModulePosition::BOTTOM_LEFT},
                               {"FREE", ModulePosition::FREE}});
    m.AddEnum<LookForAudioListener>(Qualified("PerformanceManager::LookForAudioListener"),
                                    {{"ALWAYS", LookForAudioListener::ALWAYS},
                                     {"ON_SCENE_LOAD", LookForAudioListener::ON_SCENE_LOAD},
                                     {"NEVER", LookForAudioListener::NEVER}});
    using P = ModulePreset;
    m.AddEnum<ModulePreset>(Qualified("PerformanceManager::ModulePreset"),
                            {{"FPS_BASIC", P::FPS_BASIC},
                             {"FPS_TEXT", P::FPS_TEXT},
                             {"FPS_FULL", P::FPS_FULL},
                             {"FPS_TEXT_RAM_TEXT", P::FPS_TEXT_RAM_TEXT},
                             {"FPS_FULL_RAM_TEXT", P::FPS_FULL_RAM_TEXT},
                             {"FPS_FULL_RAM_FULL", P::FPS_FULL_RAM_FULL},
                             {"FPS_TEXT_RAM_TEXT_AUDIO_TEXT", P::FPS_TEXT_RAM_TEXT_AUDIO_TEXT},
                             {"FPS_FULL_RAM_TEXT_AUDIO_TEXT", P::FPS_FULL_RAM_TEXT_AUDIO_TEXT},
                             {"FPS_FULL_RAM_FULL_AUDIO_TEXT", P::FPS_FULL_RAM_FULL_AUDIO_TEXT},
                             {"FPS_FULL_RAM_FULL_AUDIO_FULL", P::FPS_FULL_RAM_FULL_AUDIO_FULL},
                             {"FPS_FULL_RAM_FULL_AUDIO_FULL_ADVANCED_FULL",
                              P::FPS_FULL_RAM_FULL_AUDIO_FULL_ADVANCED_FULL},
                             {"FPS_BASIC_ADVANCED_FULL", P::FPS_BASIC_ADVANCED_FULL}});
}

}  // namespace

// Can be called repeatedly: the engine registrations run on every call, while the overlay's own
// entries are added on the first call only.
void RegisterPerformanceOverlayModule() {
    // The overlay's content is UI with materials and reads the audio output.
    engine::RegisterRenderModule();
    engine::RegisterUiModule();
    engine::RegisterAudioModule();
    // The flag lives as long as the process and is set before the work starts, so a later call
    // returns here and adds no type twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::CodeModule& m = engine::TypeRegistry::Instance().Module("OrvoGames.OrvoConsole");
    // The enumerations precede the classes because PerformanceManager has fields of these types.
    AddEnums(m);
    // This template instance is the direct base of PerformanceManager, so it is registered just
    // ahead of it. Its name spells out the template argument with the full namespace, because
    // Qualified only prefixes the outer name.
    m.Add<Performance_Singleton<PerformanceManager>>(Qualified(
        "Performance_Singleton<OrvoGames::OrvoConsole::Performance::PerformanceManager>"));
    m.Add<PerformanceManager>(Qualified("PerformanceManager"));
    m.Add<Performance_ModuleManager>(Qualified("Performance_ModuleManager"));
    // Base class of the graph components, such as Performance_AudioGraph, and therefore entered
    // before them.
    m.Add<Performance_Graph>(Qualified("Performance_Graph"));
    m.Add<Performance_FpsManager>(Qualified("Performance_FpsManager"));
    m.Add<Performance_FpsMonitor>(Qualified("Performance_FpsMonitor"));
    m.Add<Performance_FpsText>(Qualified("Performance_FpsText"));
    m.Add<Performance_FpsGraph>(Qualified("Performance_FpsGraph"));
    m.Add<Performance_RamManager>(Qualified("Performance_RamManager"));
    m.Add<Performance_RamMonitor>(Qualified("Performance_RamMonitor"));
    m.Add<Performance_RamText>(Qualified("Performance_RamText"));
    m.Add<Performance_RamGraph>(Qualified("Performance_RamGraph"));
    m.Add<Performance_AudioManager>(Qualified("Performance_AudioManager"));
    m.Add<Performance_AudioMonitor>(Qualified("Performance_AudioMonitor"));
    m.Add<Performance_AudioText>(Qualified("Performance_AudioText"));
    m.Add<Performance_AudioGraph>(Qualified("Performance_AudioGraph"));
}

}  // namespace OrvoGames::OrvoConsole::Performance
