#pragma once
// Performance_RamText: the RAM module's three figures in whole megabytes, truncated (never
// rounded), in the allocated, reserved and script-heap colours. Labels change m_updateRate times
// per second of unscaled time; texts come from the shared integer table (0 to 16386, prepared at
// creation), larger figures are formatted.

#include "engine/core/Behaviour.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/Text.h"

namespace OrvoGames::OrvoConsole::Performance {

class PerformanceManager;
class Performance_RamMonitor;

class Performance_RamText : public engine::Behaviour {
    ENGINE_TYPE(Performance_RamText, engine::Behaviour)
public:
    engine::Ref<engine::Text> m_allocatedSystemMemorySizeText;
    engine::Ref<engine::Text> m_reservedSystemMemorySizeText;
    engine::Ref<engine::Text> m_monoSystemMemorySizeText;

    /// Label colours and RamTextUpdateRate from the manager.
    void UpdateParameters();

    static void Reflect(engine::TypeBuilder<Performance_RamText>& t);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<PerformanceManager> m_plotraManager;
    engine::Ref<Performance_RamMonitor> m_ramMonitor;
    float m_updateRate = 4;
    float m_deltaTime = 0;
};

}  // namespace OrvoGames::OrvoConsole::Performance
