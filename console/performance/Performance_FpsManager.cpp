/*
 * Connects the frame-rate graph, monitor and text on its game object to the shared module logic,
 * and defines what the basic state shows. FindComponents has to run before Graph and
 * ApplyParameters can reach the components, and m_plotraManager must be valid when settings are
 * read.
 */
#include "console/performance/Performance_FpsManager.h"

#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_ExtensionMethods.h"
#include "console/performance/Performance_FpsGraph.h"
#include "console/performance/Performance_FpsMonitor.h"
#include "console/performance/Performance_FpsText.h"

namespace OrvoGames::OrvoConsole::Performance {

void Performance_FpsManager::FindComponents() {
    m_fpsGraph = gameObject()->GetComponent<Performance_FpsGraph>();
    m_fpsMonitor = gameObject()->GetComponent<Performance_FpsMonitor>();
    m_fpsText = gameObject()->GetComponent<Performance_FpsText>();
}

Performance_Graph* Performance_FpsManager::Graph() const {
    return m_fpsGraph.get();
}

ModuleState Performance_FpsManager::ConfiguredState() const {
    return m_plotraManager->FpsModuleState();
}

void Performance_FpsManager::ApplyParameters() {
    if (Performance_FpsGraph* graph = m_fpsGraph.get()) graph->UpdateParameters();
    if (Performance_FpsMonitor* monitor = m_fpsMonitor.get()) {
        // Sample counts for the 1% and 0.1% lows, by integer division: a capacity of 1000 would
        // give 10 and 1. Below 1000 the second is 0, and the monitor then leaves its 0.1% value
        // unchanged.
        monitor->m_onePercentSamples = Performance_FpsMonitor::m_fpsSamplesCapacity / 100;
        monitor->m_zero1PercentSamples = Performance_FpsMonitor::m_fpsSamplesCapacity / 1000;
    }
    if (Performance_FpsText* text = m_fpsText.get())
        text->SetUpdateRate(m_plotraManager->FpsTextUpdateRate());
}

void Performance_FpsManager::ApplyBasicState() {
    // The text state comes first, so that hiding the extra labels has the last word over whatever
    // it shows.
    ApplyTextState(2);
    Performance_ExtensionMethods::SetAllActive(m_nonBasicTextGameObjects, false);
}

void Performance_FpsManager::Reflect(engine::TypeBuilder<Performance_FpsManager>& t) {
    t.Field("m_fpsGraphGameObject", &Performance_FpsManager::m_fpsGraphGameObject);
    t.Field("m_nonBasicTextGameObjects", &Performance_FpsManager::m_nonBasicTextGameObjects);
}

}  // namespace OrvoGames::OrvoConsole::Performance
