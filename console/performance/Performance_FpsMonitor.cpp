#include "console/performance/Performance_FpsMonitor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace OrvoGames::OrvoConsole::Performance {

namespace {

// One comparison object for the life of the program: sorting by 16-bit value.
struct SampleOrder {
    bool operator()(std::int16_t a, std::int16_t b) const { return a < b; }
};
const SampleOrder& Comparer() {
    static const SampleOrder order;
    return order;
}

std::int16_t ToSample(double rate) {
    // A 16-bit sample: rates beyond it (a zero frame time) saturate instead of wrapping.
    if (!(rate < 32767.0)) return 32767;
    return std::int16_t(rate);
}

}  // namespace

void Performance_FpsMonitor::Update() {
    Sample(engine::Time::unscaledDeltaTime());
}

void Performance_FpsMonitor::Sample(float unscaledDeltaTime) {
    m_unscaledDeltaTime = unscaledDeltaTime;
    m_currentFps = ToSample(std::nearbyint(1.0 / double(unscaledDeltaTime)));

    m_indexSample = std::int16_t(m_indexSample + 1);
    if (m_indexSample >= m_fpsSamplesCapacity) m_indexSample = 0;
    const std::int16_t replaced = m_fpsSamples[size_t(m_indexSample)];
    m_fpsSamples[size_t(m_indexSample)] = m_currentFps;
    if (m_fpsSamplesCount < m_fpsSamplesCapacity) ++m_fpsSamplesCount;

    std::uint32_t sum = 0;
    for (std::int16_t s : m_fpsSamples) sum += std::uint32_t(s);
    m_averageFps = ToSample(std::trunc(double(sum) / double(m_fpsSamplesCount)));

    Resort(replaced, m_currentFps);
    UpdateLows();
}

void Performance_FpsMonitor::Resort(std::int16_t replaced, std::int16_t added) {
    // The sorted copy holds the same values as the ring, and one value changed: moving it to its
    // new place gives what copying and sorting the whole ring would, for the cost of a short move
    // instead of a sort every frame.
    auto begin = m_fpsSamplesSorted.begin(), end = m_fpsSamplesSorted.end();
    auto from = std::lower_bound(begin, end, replaced, Comparer());
    auto to = std::lower_bound(begin, end, added, Comparer());
    if (to > from) {
        std::move(from + 1, to, from);
        *(to - 1) = added;
    } else {
        std::move_backward(to, from, from + 1);
        *to = added;
    }
}

void Performance_FpsMonitor::UpdateLows() {
    const int k = std::min<int>(m_fpsSamplesCount, m_onePercentSamples);
    const int z = std::min<int>(m_fpsSamplesCount, m_zero1PercentSamples);
    if (k < 1) {
        m_onePercentFps = 0;
        return;
    }
    // Unwritten slots hold zeros and sort first: the recorded samples start after them.
    const int start = m_fpsSamplesCapacity - m_fpsSamplesCount;
    std::uint32_t total = 0;
    for (int i = 0; i < k; ++i) {
        total += std::uint16_t(m_fpsSamplesSorted[size_t(start + i)]);
        if (i + 1 == z && m_zero1PercentSamples > 0)
            m_zero1PercentFps = ToSample(std::trunc(double(total) / m_zero1PercentSamples));
    }
    m_onePercentFps = ToSample(std::trunc(double(total) / m_onePercentSamples));
}

void Performance_FpsMonitor::Reflect(engine::TypeBuilder<Performance_FpsMonitor>& t) {
    t.Field("m_onePercentSamples", &Performance_FpsMonitor::m_onePercentSamples,
            engine::FieldFlags::Public);
    t.Field("m_zero1PercentSamples", &Performance_FpsMonitor::m_zero1PercentSamples,
            engine::FieldFlags::Public);
    t.Property("CurrentFPS", &Performance_FpsMonitor::CurrentFPS,
               &Performance_FpsMonitor::SetCurrentFPS);
    t.Property("AverageFPS", &Performance_FpsMonitor::AverageFPS,
               &Performance_FpsMonitor::SetAverageFPS);
    t.Property("OnePercentFPS", &Performance_FpsMonitor::OnePercentFPS,
               &Performance_FpsMonitor::SetOnePercentFPS);
    t.Property("Zero1PercentFps", &Performance_FpsMonitor::Zero1PercentFps,
               &Performance_FpsMonitor::SetZero1PercentFps);
}

}  // namespace OrvoGames::OrvoConsole::Performance
