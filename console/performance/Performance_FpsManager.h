#pragma once
// Performance_FpsManager: the FPS module's manager (states, corner and parameters as in
// Performance_ModuleManager). In BASIC it shows background panel 2 and hides the non-basic labels
// (every label but the frame rate), which are direct children of the module object so that FULL
// and TEXT show them again. Its parameters: the graph's, the monitor's low sample counts and the
// text's update rate (FpsTextUpdateRate).

#include <vector>

#include "console/performance/Performance_ModuleManager.h"

namespace OrvoGames::OrvoConsole::Performance {

class Performance_FpsGraph;
class Performance_FpsMonitor;
class Performance_FpsText;

class Performance_FpsManager : public Performance_ModuleManager {
    ENGINE_TYPE(Performance_FpsManager, Performance_ModuleManager)
public:
    engine::Ref<engine::GameObject> m_fpsGraphGameObject;
    std::vector<engine::Ref<engine::GameObject>> m_nonBasicTextGameObjects;

    static void Reflect(engine::TypeBuilder<Performance_FpsManager>& t);

protected:
    ModuleState ConfiguredState() const override;
    void ApplyParameters() override;
    engine::GameObject* GraphGameObject() const override { return m_fpsGraphGameObject.get(); }
    Performance_Graph* Graph() const override;
    void ApplyBasicState() override;
    void FindComponents() override;

private:
    engine::Ref<Performance_FpsGraph> m_fpsGraph;
    engine::Ref<Performance_FpsMonitor> m_fpsMonitor;
    engine::Ref<Performance_FpsText> m_fpsText;
};

}  // namespace OrvoGames::OrvoConsole::Performance
