/*
 * Connects the RAM module's graph and text to the shared module logic: the overrides supply the
 * configured state, the graph and the parameter refresh, using components that FindComponents
 * takes from the same object.
 */
#include "console/performance/Performance_RamManager.h"

#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_RamGraph.h"
#include "console/performance/Performance_RamText.h"

namespace OrvoGames::OrvoConsole::Performance {

void Performance_RamManager::FindComponents() {
    m_ramGraph = gameObject()->GetComponent<Performance_RamGraph>();
    m_ramText = gameObject()->GetComponent<Performance_RamText>();
}

Performance_Graph* Performance_RamManager::Graph() const {
    return m_ramGraph.get();
}

ModuleState Performance_RamManager::ConfiguredState() const {
    return m_plotraManager->RamModuleState();
}

// Either component may be absent. A graph not yet initialised ignores the call and reads its
// parameters in its own Init.
void Performance_RamManager::ApplyParameters() {
    if (Performance_RamGraph* graph = m_ramGraph.get()) graph->UpdateParameters();
    if (Performance_RamText* text = m_ramText.get()) text->UpdateParameters();
}

void Performance_RamManager::Reflect(engine::TypeBuilder<Performance_RamManager>& t) {
    t.Field("m_ramGraphGameObject", &Performance_RamManager::m_ramGraphGameObject);
}

}  // namespace OrvoGames::OrvoConsole::Performance
