#pragma once
// Performance_FpsGraph: the FPS module's scrolling history, one bar per frame, newest on the right.
// Each frame: the sample 1 / unscaled frame time (truncated) enters the history; the graph's top
// jumps up to the history's largest value at once and sinks by 1 per frame while it stays above
// it; every value, the average line and the two thresholds are pushed as fractions of that top,
// so the bars take the band colours of the frame-rate labels.

#include <memory>
#include <vector>

#include "console/performance/Performance_Graph.h"
#include "engine/ui/Image.h"

namespace OrvoGames::OrvoConsole::Performance {

class Performance_FpsMonitor;

class Performance_FpsGraph : public Performance_Graph {
    ENGINE_TYPE(Performance_FpsGraph, Performance_Graph)
public:
    Performance_FpsGraph();
    ~Performance_FpsGraph() override;

    engine::Ref<engine::Image> m_imageGraph;

    void UpdateGraph() override;
    void CreatePoints() override;
    void UpdateParameters() override;

    /// The binding (null before the first update).
    Performance_GraphShader* shaderGraph() const { return m_shaderGraph.get(); }
    const std::vector<int>& history() const { return m_fpsArray; }
    int highestFps() const { return m_highestFps; }

    static void Reflect(engine::TypeBuilder<Performance_FpsGraph>& t);

private:
    void Init();

    engine::Ref<Performance_FpsMonitor> m_fpsMonitor;
    std::unique_ptr<Performance_GraphShader> m_shaderGraph;
    std::vector<int> m_fpsArray;
    int m_highestFps = 0;
};

}  // namespace OrvoGames::OrvoConsole::Performance
