#pragma once
// Performance_FpsText: the FPS module's five numbers — frame rate and frame time (means over the
// last text interval, not the current frame), average, 1 % low and 0.1 % low (from the monitor) —
// each coloured by its frame rate's band: at or above GoodFPSThreshold the good colour, at or above
// CautionFPSThreshold the caution colour, else the critical colour (the rate rounded, halves to
// even, before comparing).
//
// Labels change m_updateRate times per second of unscaled time (strictly after 1 / rate seconds);
// their texts come from the shared number tables, which the component prepares at creation
// (integers 0 to 2000, one-decimal values 0.0 to 100.0), so updating them allocates nothing.

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/Text.h"

namespace OrvoGames::OrvoConsole::Performance {

class PerformanceManager;
class Performance_FpsMonitor;

class Performance_FpsText : public engine::Behaviour {
    ENGINE_TYPE(Performance_FpsText, engine::Behaviour)
public:
    engine::Ref<engine::Text> m_fpsText;
    engine::Ref<engine::Text> m_msText;
    engine::Ref<engine::Text> m_avgFpsText;
    engine::Ref<engine::Text> m_onePercentFpsText;
    engine::Ref<engine::Text> m_zero1PercentFpsText;

    static constexpr std::string_view m_msStringFormat = "0.0";

    /// Takes FpsTextUpdateRate.
    void UpdateParameters();
    /// Colours `text` by the band of `fps`.
    void SetFpsRelatedTextColor(engine::Text* text, float fps) const;

    int updateRate() const { return m_updateRate; }
    void SetUpdateRate(int rate) { m_updateRate = rate; }

    static void Reflect(engine::TypeBuilder<Performance_FpsText>& t);

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowNumbers();

    engine::Ref<PerformanceManager> m_plotraManager;
    engine::Ref<Performance_FpsMonitor> m_fpsMonitor;
    int m_updateRate = 4;
    int m_frameCount = 0;
    float m_deltaTime = 0;
    float m_fps = 0;
    float m_ms = 0;
};

}  // namespace OrvoGames::OrvoConsole::Performance
