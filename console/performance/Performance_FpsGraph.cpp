/*
 * Turns frame times into a scrolling bar graph and hands it to a shader binding. UpdateGraph sets
 * everything up on its first call, then shifts the history, adjusts the scale and pushes bars,
 * average and thresholds. The history and the shader's array must keep the same length, which
 * CreatePoints ensures whenever the resolution changes.
 */
#include "console/performance/Performance_FpsGraph.h"

#include <algorithm>
#include <cmath>

#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_FpsMonitor.h"
#include "console/performance/Performance_GraphShader.h"
#include "console/performance/Performance_OverlayLookup.h"
#include "engine/core/Time.h"

namespace OrvoGames::OrvoConsole::Performance {

Performance_FpsGraph::Performance_FpsGraph() {
    m_resolution = 150;
}
// Defined here, where Performance_GraphShader is a complete type, as unique_ptr needs in order to
// delete it.
Performance_FpsGraph::~Performance_FpsGraph() = default;

void Performance_FpsGraph::Init() {
    m_plotraManager = FindOverlayManager(*this);
    m_fpsMonitor = gameObject()->GetComponent<Performance_FpsMonitor>();
    m_shaderGraph = std::make_unique<Performance_GraphShader>();
    // The binding needs its image before UpdateParameters pushes colours and values through it.
    m_shaderGraph->Image = m_imageGraph;
    UpdateParameters();
    m_isInitialized = true;
}

void Performance_FpsGraph::UpdateParameters() {
    PerformanceManager* manager = m_plotraManager.get();
    // Before the first UpdateGraph there is no binding, so an early call does nothing; Init calls
    // this again once it exists.
    if (!m_shaderGraph || !manager) return;
    Performance_GraphShader* bindings[] = {m_shaderGraph.get()};
    m_resolution = ApplyMode(bindings, manager->FpsGraphResolution());
    CreatePoints();
}

void Performance_FpsGraph::CreatePoints() {
    PerformanceManager* manager = m_plotraManager.get();
    if (!m_shaderGraph || !manager) return;
    Performance_GraphShader& shader = *m_shaderGraph;
    // The history is cleared only when the length changes. Otherwise just the displayed values are
    // zeroed below, and the next UpdateGraph refills them from the history.
    if (shader.ShaderArrayValues.empty() || int(m_fpsArray.size()) != m_resolution) {
        m_fpsArray.assign(size_t(m_resolution), 0);
        shader.ShaderArrayValues.assign(size_t(m_resolution), 0.0f);
    }
    std::fill(shader.ShaderArrayValues.begin(), shader.ShaderArrayValues.end(), 0.0f);
    shader.GoodColor = manager->GoodFPSColor();
    shader.CautionColor = manager->CautionFPSColor();
    shader.CriticalColor = manager->CriticalFPSColor();
    shader.UpdateColors();
    shader.UpdateArray();
}

void Performance_FpsGraph::UpdateGraph() {
    if (!m_isInitialized) Init();
    PerformanceManager* manager = m_plotraManager.get();
    // The empty check also protects back() and max_element below, which need at least one entry.
    if (!m_shaderGraph || !manager || m_fpsArray.empty()) return;
    Performance_GraphShader& shader = *m_shaderGraph;

    // Truncated, with a tolerance for the frame time's float rounding: a frame of 1/60 s stored
    // as a float is a hair longer and would otherwise count as 59 frames a second.
    const float dt = engine::Time::unscaledDeltaTime();
    const double rate = dt > 0 ? std::trunc(1.0 / double(dt) + 1e-3) : 0.0;
    // Capped before the conversion, since a tiny frame time could give a rate beyond the range of
    // int.
    const int sample = rate < 1.0e9 ? int(rate) : 1000000000;

    // Shifts the history one place left and drops the oldest sample, leaving the last place free
    // for the new one.
    std::copy(m_fpsArray.begin() + 1, m_fpsArray.end(), m_fpsArray.begin());
    m_fpsArray.back() = sample;
    const int m = std::max(0, *std::max_element(m_fpsArray.begin(), m_fpsArray.end()));

    // If the top is 120 and the largest sample 60, the top goes to 119, 118 and so on, reaching 60
    // after 60 frames. It does not sink below the largest sample, so no bar exceeds 1.
    if (m_highestFps >= 1 && m_highestFps > m)
        m_highestFps -= 1;
    else
        m_highestFps = m;
    // Keeps the divisions by top defined when the whole history is zero.
    if (m_highestFps < 1) m_highestFps = 1;

    const float top = float(m_highestFps);
    for (size_t i = 0; i < m_fpsArray.size(); ++i)
        shader.ShaderArrayValues[i] = float(m_fpsArray[i]) / top;
    shader.UpdatePoints();

    const Performance_FpsMonitor* monitor = m_fpsMonitor.get();
    // Uses the same scale as the bars: with a top of 120 an average of 60 lies at 0.5. Without a
    // monitor the line lies at 0.
    shader.Average = monitor ? float(monitor->AverageFPS()) / top : 0.0f;
    shader.UpdateAverage();

    // Thresholds must be rescaled each frame because the top moves. They can exceed 1: a threshold
    // of 60 with a top of 30 gives 2.
    shader.GoodThreshold = float(manager->GoodFPSThreshold()) / top;
    shader.CautionThreshold = float(manager->CautionFPSThreshold()) / top;
    shader.UpdateThresholds();
}

void Performance_FpsGraph::Reflect(engine::TypeBuilder<Performance_FpsGraph>& t) {
    t.Field("m_imageGraph", &Performance_FpsGraph::m_imageGraph);
}

}  // namespace OrvoGames::OrvoConsole::Performance
