#pragma once
// Performance_RamGraph: the RAM module's three overlaid histories (allocated, reserved, script
// heap), newest on the right, each image drawn in its single colour. All three are scaled by the
// largest reserved figure in view, so the reserved curve reaches the top at its highest point.

#include <array>
#include <memory>
#include <vector>

#include "console/performance/Performance_Graph.h"
#include "engine/ui/Image.h"

namespace OrvoGames::OrvoConsole::Performance {

class Performance_RamMonitor;

class Performance_RamGraph : public Performance_Graph {
    ENGINE_TYPE(Performance_RamGraph, Performance_Graph)
public:
    Performance_RamGraph();
    ~Performance_RamGraph() override;

    engine::Ref<engine::Image> m_imageAllocated;
    engine::Ref<engine::Image> m_imageReserved;
    engine::Ref<engine::Image> m_imageMono;

    void UpdateGraph() override;
    void CreatePoints() override;
    void UpdateParameters() override;

    Performance_GraphShader* shaderGraphAllocated() const { return m_shaderGraphAllocated.get(); }
    Performance_GraphShader* shaderGraphReserved() const { return m_shaderGraphReserved.get(); }
    Performance_GraphShader* shaderGraphMono() const { return m_shaderGraphMono.get(); }
    float highestMemory() const { return m_highestMemory; }

    static void Reflect(engine::TypeBuilder<Performance_RamGraph>& t);

private:
    void Init();
    /// The three bindings (null before initialisation).
    std::array<Performance_GraphShader*, 3> Bindings() const;

    engine::Ref<Performance_RamMonitor> m_ramMonitor;
    std::unique_ptr<Performance_GraphShader> m_shaderGraphAllocated;
    std::unique_ptr<Performance_GraphShader> m_shaderGraphReserved;
    std::unique_ptr<Performance_GraphShader> m_shaderGraphMono;
    std::vector<float> m_allocatedArray;
    std::vector<float> m_reservedArray;
    std::vector<float> m_monoArray;
    float m_highestMemory = 0;
};

}  // namespace OrvoGames::OrvoConsole::Performance
