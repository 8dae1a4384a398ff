/*
 * Connects the audio module's graph, monitor and text components to the shared module logic
 * through overrides. FindComponents comes first, because Graph and ApplyParameters work on the
 * references it stores. Settings are read through m_plotraManager, so that reference has to be
 * valid before the state is asked for or the text's rate is passed on.
 */
#include "console/performance/Performance_AudioManager.h"

#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_AudioGraph.h"
#include "console/performance/Performance_AudioMonitor.h"
#include "console/performance/Performance_AudioText.h"

namespace OrvoGames::OrvoConsole::Performance {

void Performance_AudioManager::FindComponents() {
    // Each component is optional: ApplyParameters checks every reference for null and skips what
    // the module object does not carry.
    m_audioGraph = gameObject()->GetComponent<Performance_AudioGraph>();
    m_audioMonitor = gameObject()->GetComponent<Performance_AudioMonitor>();
    m_audioText = gameObject()->GetComponent<Performance_AudioText>();
}

Performance_Graph* Performance_AudioManager::Graph() const {
    return m_audioGraph.get();
}

ModuleState Performance_AudioManager::ConfiguredState() const {
    return m_plotraManager->AudioModuleState();
}

void Performance_AudioManager::SetPosition(ModulePosition newModulePosition) {
    if (engine::Text* label = m_audioDbText.get())
        label->SetAlignment(engine::TextAnchor::UpperRight);
    Performance_ModuleManager::SetPosition(newModulePosition);
}

void Performance_AudioManager::ApplyParameters() {
    if (Performance_AudioGraph* graph = m_audioGraph.get()) graph->UpdateParameters();
    if (Performance_AudioMonitor* monitor = m_audioMonitor.get()) monitor->UpdateParameters();
    // The rate is pushed into the text, while the monitor pulls its own settings from the manager
    // and loses its held peaks in doing so.
    if (Performance_AudioText* text = m_audioText.get())
        text->SetUpdateRate(m_plotraManager->AudioTextUpdateRate());
}

void Performance_AudioManager::Reflect(engine::TypeBuilder<Performance_AudioManager>& t) {
    t.Field("m_audioGraphGameObject", &Performance_AudioManager::m_audioGraphGameObject);
    t.Field("m_audioDbText", &Performance_AudioManager::m_audioDbText);
}

}  // namespace OrvoGames::OrvoConsole::Performance
