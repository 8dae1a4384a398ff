#pragma once
// Performance_AudioManager: the audio module's manager (states, corner and parameters as in
// Performance_ModuleManager; BASIC looks exactly like TEXT). Moving the module first aligns the
// decibel label to the upper right, whatever the position. Its parameters: the graph's, the
// monitor's and the text's update rate (AudioTextUpdateRate).

#include "console/performance/Performance_ModuleManager.h"
#include "engine/ui/Text.h"

namespace OrvoGames::OrvoConsole::Performance {

class Performance_AudioGraph;
class Performance_AudioMonitor;
class Performance_AudioText;

class Performance_AudioManager : public Performance_ModuleManager {
    ENGINE_TYPE(Performance_AudioManager, Performance_ModuleManager)
public:
    engine::Ref<engine::GameObject> m_audioGraphGameObject;
    engine::Ref<engine::Text> m_audioDbText;

    void SetPosition(ModulePosition newModulePosition) override;

    static void Reflect(engine::TypeBuilder<Performance_AudioManager>& t);

protected:
    ModuleState ConfiguredState() const override;
    void ApplyParameters() override;
    engine::GameObject* GraphGameObject() const override { return m_audioGraphGameObject.get(); }
    Performance_Graph* Graph() const override;
    void FindComponents() override;

private:
    engine::Ref<Performance_AudioGraph> m_audioGraph;
    engine::Ref<Performance_AudioMonitor> m_audioMonitor;
    engine::Ref<Performance_AudioText> m_audioText;
};

}  // namespace OrvoGames::OrvoConsole::Performance
