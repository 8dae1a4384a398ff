/*
 * Runs a graph's per-frame update and switches its images between the two modes. The mode step
 * gives each binding a capacity and a material, has it initialise, and returns the number of
 * points the derived graph may use.
 */
#include "console/performance/Performance_Graph.h"

#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_GraphShader.h"
#include "engine/platform/Log.h"

namespace OrvoGames::OrvoConsole::Performance {

void Performance_Graph::Update() {
    if (ShouldUpdate()) UpdateGraph();
}

int Performance_Graph::ApplyMode(std::span<Performance_GraphShader* const> bindings,
                                 int resolution) {
    PerformanceManager* manager = m_plotraManager.get();
    if (!manager || bindings.empty()) return resolution;
    for (Performance_GraphShader* binding : bindings) {
        // Capacity and material must be set before InitializeShader, which sizes its zeros by the
        // first and writes them to the second.
        switch (manager->PlotraMode()) {
            case Mode::FULL:
                binding->ArrayMaxSize = Performance_GraphShader::ArrayMaxSizeFull;
                binding->SetMaterial(ShaderFull ? *ShaderFull : m_fallbackFull);
                break;
            case Mode::LIGHT:
                binding->ArrayMaxSize = Performance_GraphShader::ArrayMaxSizeLight;
                binding->SetMaterial(ShaderLight ? *ShaderLight : m_fallbackLight);
                break;
            default:
                break;
        }
        binding->InitializeShader();
    }
    // Both modes give the bindings one common capacity, so the first stands for the rest.
    const int capacity = bindings.front()->ArrayMaxSize;
    if (resolution <= capacity) return resolution;
    // A setting of 150 in LIGHT mode returns 128 and warns; the same pair then stays silent, while
    // a new excessive setting or another capacity warns again.
    if (resolution != m_warnedResolution || capacity != m_warnedCapacity) {
        engine::Log::Warning(
            "performance graph on \"{}\": a resolution of {} points exceeds the shader's {}; the "
            "graph shows {}",
            gameObject()->path(), resolution, capacity, capacity);
        m_warnedResolution = resolution;
        m_warnedCapacity = capacity;
    }
    return capacity;
}

void Performance_Graph::Reflect(engine::TypeBuilder<Performance_Graph>& t) {
    t.Field("ShaderFull", &Performance_Graph::ShaderFull);
    t.Field("ShaderLight", &Performance_Graph::ShaderLight);
    t.Field("m_resolution", &Performance_Graph::m_resolution, engine::FieldFlags::Public);
}

}  // namespace OrvoGames::OrvoConsole::Performance
