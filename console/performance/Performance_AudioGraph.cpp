/*
 * Turns the audio monitor's spectrum into bar heights and hands them to two graph shaders, one for
 * the current values and one for the highest values. Init finds the manager and monitor, creates
 * the shaders and applies the settings; UpdateParameters takes the resolution from the manager and
 * CreatePoints sizes and clears the arrays. After that, UpdateGraph recomputes both sets of bars
 * and uploads them. The working arrays and the shaders' arrays must keep the same length, which
 * CreatePoints ensures.
 */
#include "console/performance/Performance_AudioGraph.h"

#include <algorithm>
#include <cmath>

#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_AudioMonitor.h"
#include "console/performance/Performance_GraphShader.h"
#include "console/performance/Performance_OverlayLookup.h"

namespace OrvoGames::OrvoConsole::Performance {

// A starting value only: UpdateParameters replaces it with the result of ApplyMode for the
// manager's resolution.
Performance_AudioGraph::Performance_AudioGraph() {
    m_resolution = 40;
}
Performance_AudioGraph::~Performance_AudioGraph() = default;

// Current values first, highest values second. The pointers are not owned by the caller, and both
// are null until Init has created the shaders.
std::array<Performance_GraphShader*, 2> Performance_AudioGraph::Bindings() const {
    return {m_shaderGraph.get(), m_shaderGraphHighestValues.get()};
}

void Performance_AudioGraph::OnEnable() {
    m_audioMonitor = gameObject()->GetComponent<Performance_AudioMonitor>();
}

bool Performance_AudioGraph::ShouldUpdate() const {
    const Performance_AudioMonitor* monitor = m_audioMonitor.get();
    return monitor && monitor->SpectrumDataAvailable();
}

// The order matters: UpdateParameters returns early without a manager or shaders, so both are set
// up before it, and each shader has its image before anything is uploaded.
void Performance_AudioGraph::Init() {
    m_plotraManager = FindOverlayManager(*this);
    m_audioMonitor = gameObject()->GetComponent<Performance_AudioMonitor>();
    m_shaderGraph = std::make_unique<Performance_GraphShader>();
    m_shaderGraphHighestValues = std::make_unique<Performance_GraphShader>();
    m_shaderGraph->Image = m_imageGraph;
    m_shaderGraphHighestValues->Image = m_imageGraphHighestValues;
    UpdateParameters();
    m_isInitialized = true;
}

void Performance_AudioGraph::UpdateParameters() {
    PerformanceManager* manager = m_plotraManager.get();
    const auto bindings = Bindings();
    if (!manager || !bindings[0] || !bindings[1]) return;
    m_resolution = ApplyMode(bindings, manager->AudioGraphResolution());
    CreatePoints();
}

void Performance_AudioGraph::CreatePoints() {
    PerformanceManager* manager = m_plotraManager.get();
    const auto bindings = Bindings();
    if (!manager || !bindings[0] || !bindings[1]) return;
    const size_t n = size_t(m_resolution);
    // The arrays are reallocated when the shader has none yet or the resolution changed, say from
    // 40 to 81; otherwise they are reused.
    if (bindings[0]->ShaderArrayValues.empty() || m_graphArray.size() != n) {
        m_graphArray.assign(n, 0.0f);
        m_graphArrayHighestValue.assign(n, 0.0f);
        for (Performance_GraphShader* b : bindings) b->ShaderArrayValues.assign(n, 0.0f);
    }
    for (Performance_GraphShader* b : bindings) {
        std::fill(b->ShaderArrayValues.begin(), b->ShaderArrayValues.end(), 0.0f);
        // One colour for all three levels, with both thresholds at 0 below, so a bar's height
        // never changes its colour.
        b->GoodColor = b->CautionColor = b->CriticalColor = manager->AudioGraphColor();
        b->UpdateColors();
        b->GoodThreshold = b->CautionThreshold = 0;
        b->UpdateThresholds();
        b->UpdateArray();
        b->Average = 0;
        b->UpdateAverage();
    }
}

// Works in a single pass over `bars`. With 512 bins and 81 bars, b is 6, so bars cover bins 0 to
// 485 and the last 26 are not read.
void Performance_AudioGraph::ComputeBars(std::span<const float> spectrum, std::span<float> bars) {
    if (bars.empty()) return;
    // At least one bin per bar: with more bars than bins the division would be by zero.
    const size_t b = std::max<size_t>(1, spectrum.size() / bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        float sum = 0;
        // The second bound matters only when there are more bars than bins: b is then 1, and bars
        // past the end keep a sum of 0.
        for (size_t j = i * b; j < i * b + b && j < spectrum.size(); ++j) sum += spectrum[j];
        const float m = sum / float(b);
        const float v = Performance_AudioMonitor::dBNormalized(Performance_AudioMonitor::lin2dB(m));
        // True at i = 2, 5, 8 and so on, when the two previous entries still hold their own
        // values. For example 0.2, 0.4, 0.6 has mean 0.4 and becomes -1, 0.4, 0.4. With 40 bars,
        // the last one stays single.
        if (i >= 2 && (i + 1) % 3 == 0) {
            const float mean = (v + bars[i - 1] + bars[i - 2]) / 3.0f;
            bars[i] = bars[i - 1] = mean;
            bars[i - 2] = -1;
        } else {
            bars[i] = v;
        }
    }
}

void Performance_AudioGraph::UpdateGraph() {
    if (!m_isInitialized) Init();
    const Performance_AudioMonitor* monitor = m_audioMonitor.get();
    // m_graphArray stays empty if Init found no manager, because CreatePoints then never ran.
    if (!monitor || !m_shaderGraph || m_graphArray.empty()) return;
    ComputeBars(monitor->Spectrum(), m_graphArray);
    // The copy does not check lengths; it relies on CreatePoints having given both arrays the same
    // size.
    std::copy(m_graphArray.begin(), m_graphArray.end(), m_shaderGraph->ShaderArrayValues.begin());
    m_shaderGraph->UpdatePoints();
    ComputeBars(monitor->SpectrumHighestValues(), m_graphArrayHighestValue);
    std::copy(m_graphArrayHighestValue.begin(), m_graphArrayHighestValue.end(),
              m_shaderGraphHighestValues->ShaderArrayValues.begin());
    m_shaderGraphHighestValues->UpdatePoints();
}

// Only the two images come from content; the manager, the monitor and the shaders are obtained in
// Init.
void Performance_AudioGraph::Reflect(engine::TypeBuilder<Performance_AudioGraph>& t) {
    t.Field("m_imageGraph", &Performance_AudioGraph::m_imageGraph);
    t.Field("m_imageGraphHighestValues", &Performance_AudioGraph::m_imageGraphHighestValues);
}

}  // namespace OrvoGames::OrvoConsole::Performance
