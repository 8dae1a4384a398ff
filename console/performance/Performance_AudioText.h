#pragma once
// Performance_AudioText: the audio module's decibel number, MaxDB truncated and clamped to -80..0,
// from the shared integer table (-80 to 0, prepared at creation). It changes m_updateRate times per
// second of game time, and only while the monitor has a listener (without one the label keeps its
// last text and no time accumulates).

#include "engine/core/Behaviour.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/Text.h"

namespace OrvoGames::OrvoConsole::Performance {

class PerformanceManager;
class Performance_AudioMonitor;

class Performance_AudioText : public engine::Behaviour {
    ENGINE_TYPE(Performance_AudioText, engine::Behaviour)
public:
    engine::Ref<engine::Text> m_DBText;

    /// Takes AudioTextUpdateRate.
    void UpdateParameters();
    int updateRate() const { return m_updateRate; }
    void SetUpdateRate(int rate) { m_updateRate = rate; }

    static void Reflect(engine::TypeBuilder<Performance_AudioText>& t);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<PerformanceManager> m_plotraManager;
    engine::Ref<Performance_AudioMonitor> m_audioMonitor;
    int m_updateRate = 4;
    float m_deltaTimeOffset = 0;
};

}  // namespace OrvoGames::OrvoConsole::Performance
