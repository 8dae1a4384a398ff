#pragma once
// Performance_RamManager: the RAM module's manager (states, corner and parameters as in
// Performance_ModuleManager; BASIC looks exactly like TEXT). Its parameters: the graph's and the
// text's (colours, RamTextUpdateRate).

#include "console/performance/Performance_ModuleManager.h"

namespace OrvoGames::OrvoConsole::Performance {

class Performance_RamGraph;
class Performance_RamText;

class Performance_RamManager : public Performance_ModuleManager {
    ENGINE_TYPE(Performance_RamManager, Performance_ModuleManager)
public:
    engine::Ref<engine::GameObject> m_ramGraphGameObject;

    static void Reflect(engine::TypeBuilder<Performance_RamManager>& t);

protected:
    ModuleState ConfiguredState() const override;
    void ApplyParameters() override;
    engine::GameObject* GraphGameObject() const override { return m_ramGraphGameObject.get(); }
    Performance_Graph* Graph() const override;
    void FindComponents() override;

private:
    engine::Ref<Performance_RamGraph> m_ramGraph;
    engine::Ref<Performance_RamText> m_ramText;
};

}  // namespace OrvoGames::OrvoConsole::Performance
