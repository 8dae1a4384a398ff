#pragma once
// Performance_AudioGraph: the audio module's spectrum as bars in decibels (-160..0 dB over the
// graph's height), and a second image with the falling peaks. Bars come in groups of three: a gap
// (-1, drawn as nothing) followed by two equal bars showing the group's mean; with a resolution
// that is not a multiple of 3 the last one or two bars stay single. Each bar averages
// floor(spectrum size / resolution) bins, at least 1: with more bars than bins the bars past the
// spectrum read as silence instead of dividing by zero. It runs only while the monitor has a
// listener.

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "console/performance/Performance_Graph.h"
#include "engine/ui/Image.h"

namespace OrvoGames::OrvoConsole::Performance {

class Performance_AudioMonitor;

class Performance_AudioGraph : public Performance_Graph {
    ENGINE_TYPE(Performance_AudioGraph, Performance_Graph)
public:
    Performance_AudioGraph();
    ~Performance_AudioGraph() override;

    engine::Ref<engine::Image> m_imageGraph;
    engine::Ref<engine::Image> m_imageGraphHighestValues;

    void UpdateGraph() override;
    void CreatePoints() override;
    void UpdateParameters() override;

    /// The bars of `spectrum` for `resolution` bars (what UpdateGraph computes for each image).
    static void ComputeBars(std::span<const float> spectrum, std::span<float> bars);

    Performance_GraphShader* shaderGraph() const { return m_shaderGraph.get(); }
    Performance_GraphShader* shaderGraphHighestValues() const {
        return m_shaderGraphHighestValues.get();
    }

    static void Reflect(engine::TypeBuilder<Performance_AudioGraph>& t);

protected:
    void OnEnable() override;
    bool ShouldUpdate() const override;

private:
    void Init();
    std::array<Performance_GraphShader*, 2> Bindings() const;

    engine::Ref<Performance_AudioMonitor> m_audioMonitor;
    std::unique_ptr<Performance_GraphShader> m_shaderGraph;
    std::unique_ptr<Performance_GraphShader> m_shaderGraphHighestValues;
    std::vector<float> m_graphArray;
    std::vector<float> m_graphArrayHighestValue;
};

}  // namespace OrvoGames::OrvoConsole::Performance
