/*
 * Turns the monitor's current memory figures into three scrolling curves. The first UpdateGraph
 * runs Init, which finds the collaborators, builds the shaders and sizes the arrays through
 * UpdateParameters and CreatePoints. After that, each call pushes one sample into every history,
 * rescales all three by a common top and hands the results to the shaders. The histories stay in
 * megabytes; only the shader arrays hold fractions.
 */
#include "console/performance/Performance_RamGraph.h"

#include <algorithm>

#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_GraphShader.h"
#include "console/performance/Performance_OverlayLookup.h"
#include "console/performance/Performance_RamMonitor.h"

namespace OrvoGames::OrvoConsole::Performance {

namespace {

void SingleColour(Performance_GraphShader& shader, const engine::Color& c) {
    shader.GoodColor = shader.CautionColor = shader.CriticalColor = c;
    shader.UpdateColors();
    shader.GoodThreshold = shader.CautionThreshold = 0;
    shader.UpdateThresholds();
    shader.UpdateArray();
    shader.Average = 0;
    shader.UpdateAverage();
}

// Drops the oldest value and appends the newest without resizing: {1, 2, 3} with 4 becomes {2, 3,
// 4}. The history must not be empty, which UpdateGraph checks first.
void Shift(std::vector<float>& history, float newest) {
    std::copy(history.begin() + 1, history.end(), history.begin());
    history.back() = newest;
}

// Writes fractions of top: 300 with a top of 400 gives 0.75. A top of zero gives zeros instead of
// a division by zero. The shader array must be at least as long as the history; CreatePoints sizes
// both alike.
void Scale(Performance_GraphShader& shader, const std::vector<float>& history, float top) {
    for (size_t i = 0; i < history.size(); ++i)
        shader.ShaderArrayValues[i] = top > 0 ? history[i] / top : 0.0f;
}

}  // namespace

Performance_RamGraph::Performance_RamGraph() {
    m_resolution = 150;
}
Performance_RamGraph::~Performance_RamGraph() = default;

std::array<Performance_GraphShader*, 3> Performance_RamGraph::Bindings() const {
    return {m_shaderGraphAllocated.get(), m_shaderGraphReserved.get(), m_shaderGraphMono.get()};
}

void Performance_RamGraph::Init() {
    m_plotraManager = FindOverlayManager(*this);
    m_ramMonitor = gameObject()->GetComponent<Performance_RamMonitor>();
    m_shaderGraphAllocated = std::make_unique<Performance_GraphShader>();
    m_shaderGraphReserved = std::make_unique<Performance_GraphShader>();
    m_shaderGraphMono = std::make_unique<Performance_GraphShader>();
    m_shaderGraphAllocated->Image = m_imageAllocated;
    m_shaderGraphReserved->Image = m_imageReserved;
    m_shaderGraphMono->Image = m_imageMono;
    // The shaders must exist by now, because UpdateParameters returns early while one of them is
    // null.
    UpdateParameters();
    m_isInitialized = true;
}

void Performance_RamGraph::UpdateParameters() {
    PerformanceManager* manager = m_plotraManager.get();
    const auto bindings = Bindings();
    if (!manager || !bindings[0] || !bindings[1] || !bindings[2]) return;
    m_resolution = ApplyMode(bindings, manager->RamGraphResolution());
    CreatePoints();
}

void Performance_RamGraph::CreatePoints() {
    PerformanceManager* manager = m_plotraManager.get();
    const auto bindings = Bindings();
    if (!manager || !bindings[0] || !bindings[1] || !bindings[2]) return;
    const size_t n = size_t(m_resolution);
    // An unchanged resolution keeps the recorded histories; a new one clears them and starts again
    // from zeros at the new length.
    if (bindings[0]->ShaderArrayValues.empty() || m_allocatedArray.size() != n) {
        m_allocatedArray.assign(n, 0.0f);
        m_reservedArray.assign(n, 0.0f);
        m_monoArray.assign(n, 0.0f);
        for (Performance_GraphShader* b : bindings) b->ShaderArrayValues.assign(n, 0.0f);
    }
    // Blanks only the drawn values; the next UpdateGraph refills them from the histories.
    for (Performance_GraphShader* b : bindings)
        std::fill(b->ShaderArrayValues.begin(), b->ShaderArrayValues.end(), 0.0f);
    SingleColour(*bindings[0], manager->AllocatedRamColor());
    SingleColour(*bindings[1], manager->ReservedRamColor());
    SingleColour(*bindings[2], manager->MonoRamColor());
}

void Performance_RamGraph::UpdateGraph() {
    if (!m_isInitialized) Init();
    const Performance_RamMonitor* monitor = m_ramMonitor.get();
    if (!monitor || m_reservedArray.empty() || !m_shaderGraphReserved) return;
    Shift(m_allocatedArray, monitor->AllocatedRam());
    Shift(m_reservedArray, monitor->ReservedRam());
    Shift(m_monoArray, monitor->MonoRam());
    // Recomputed from the whole window, so the scale drops again once a peak scrolls out: reserved
    // 200, 400, 300 gives 400, and after two more samples of 300 it gives 300.
    m_highestMemory =
        std::max(0.0f, *std::max_element(m_reservedArray.begin(), m_reservedArray.end()));
    Scale(*m_shaderGraphAllocated, m_allocatedArray, m_highestMemory);
    Scale(*m_shaderGraphReserved, m_reservedArray, m_highestMemory);
    Scale(*m_shaderGraphMono, m_monoArray, m_highestMemory);
    m_shaderGraphAllocated->UpdatePoints();
    m_shaderGraphReserved->UpdatePoints();
    m_shaderGraphMono->UpdatePoints();
}

void Performance_RamGraph::Reflect(engine::TypeBuilder<Performance_RamGraph>& t) {
    t.Field("m_imageAllocated", &Performance_RamGraph::m_imageAllocated);
    t.Field("m_imageReserved", &Performance_RamGraph::m_imageReserved);
    t.Field("m_imageMono", &Performance_RamGraph::m_imageMono);
}

}  // namespace OrvoGames::OrvoConsole::Performance
