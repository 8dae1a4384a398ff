#pragma once
// Performance_FpsMonitor: the frame rate of every frame, in a ring of the last 1024 frames, with
// its average and its lows. Every frame while its object is active:
//   CurrentFPS      1 / unscaled frame time, rounded (halves to even);
//   AverageFPS      the ring's sum / the frames recorded (unwritten slots count as 0), truncated;
//   OnePercentFPS   the 1 % low: the sum of the 10 lowest recorded rates / 10 (also while fewer
//                   than 10 frames are recorded), truncated;
//   Zero1PercentFps the 0.1 % low: the lowest recorded rate.
// A frame of 2 s or more records 0, which stays the 0.1 % low for the next 1024 frames. The ring
// has a sorted copy of the same, fixed size, kept in step as each sample replaces the oldest:
// nothing is allocated.

#include <array>
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace OrvoGames::OrvoConsole::Performance {

class Performance_FpsMonitor : public engine::Behaviour {
    ENGINE_TYPE(Performance_FpsMonitor, engine::Behaviour)
public:
    static constexpr std::int16_t m_fpsSamplesCapacity = 1024;

    std::int16_t CurrentFPS() const { return m_currentFps; }
    void SetCurrentFPS(std::int16_t v) { m_currentFps = v; }
    std::int16_t AverageFPS() const { return m_averageFps; }
    void SetAverageFPS(std::int16_t v) { m_averageFps = v; }
    std::int16_t OnePercentFPS() const { return m_onePercentFps; }
    void SetOnePercentFPS(std::int16_t v) { m_onePercentFps = v; }
    std::int16_t Zero1PercentFps() const { return m_zero1PercentFps; }
    void SetZero1PercentFps(std::int16_t v) { m_zero1PercentFps = v; }

    std::int16_t fpsSamplesCount() const { return m_fpsSamplesCount; }
    float unscaledDeltaTime() const { return m_unscaledDeltaTime; }

    /// Records one frame of `unscaledDeltaTime` seconds and updates the results (what Update does
    /// with the engine's frame time).
    void Sample(float unscaledDeltaTime);

    // Sample counts of the lows: capacity / 100 and capacity / 1000 (the module manager sets them
    // again at each parameter update).
    std::int16_t m_onePercentSamples = m_fpsSamplesCapacity / 100;
    std::int16_t m_zero1PercentSamples = m_fpsSamplesCapacity / 1000;

    static void Reflect(engine::TypeBuilder<Performance_FpsMonitor>& t);

protected:
    void Update() override;

private:
    /// Keeps the sorted copy in step with the ring after `replaced` gave way to `added`.
    void Resort(std::int16_t replaced, std::int16_t added);
    void UpdateLows();

    std::array<std::int16_t, m_fpsSamplesCapacity> m_fpsSamples{};
    std::array<std::int16_t, m_fpsSamplesCapacity> m_fpsSamplesSorted{};
    std::int16_t m_fpsSamplesCount = 0;
    std::int16_t m_indexSample = 0;
    float m_unscaledDeltaTime = 0;
    std::int16_t m_currentFps = 0;
    std::int16_t m_averageFps = 0;
    std::int16_t m_onePercentFps = 0;
    std::int16_t m_zero1PercentFps = 0;
};

}  // namespace OrvoGames::OrvoConsole::Performance
