#pragma once
// Performance_Graph: the base of the overlay's three graphs. A graph is one or more UI images whose
// material draws the whole curve from a value array (Performance_GraphShader binds each image).
//
// Lifecycle: every frame while the component is enabled (its module in state FULL) and
// ShouldUpdate() allows, UpdateGraph() runs; the first run initialises the graph (finds the
// manager and the monitor, makes one binding per image, then UpdateParameters()).
// UpdateParameters() does nothing before that; afterwards it gives every image a new material of
// the mode's shader (ShaderFull with 512 values in Mode FULL, ShaderLight with 128 in LIGHT), takes
// the resolution setting and rebuilds the arrays (CreatePoints()). A resolution setting above the
// capacity (the FPS and RAM defaults of 150 in LIGHT mode) is clamped to it, with a warning once
// per change, so the arrays never outgrow the shader's and a scrolling graph keeps showing its
// newest points.

#include <span>

#include "console/performance/PerformanceEnums.h"
#include "engine/core/Behaviour.h"
#include "engine/reflect/Ref.h"
#include "engine/render/Material.h"

namespace OrvoGames::OrvoConsole::Performance {

class PerformanceManager;
class Performance_GraphShader;

class Performance_Graph : public engine::Behaviour {
    ENGINE_TYPE(Performance_Graph, engine::Behaviour)
public:
    /// Computes and pushes this frame's values.
    virtual void UpdateGraph() = 0;
    /// Sizes and resets the arrays and pushes the static uniforms.
    virtual void CreatePoints() = 0;
    virtual void UpdateParameters() = 0;

    bool isInitialized() const { return m_isInitialized; }
    int resolution() const { return m_resolution; }

    /// The materials each graph image's instance is copied from in the two modes (their shaders:
    /// PerformanceGraphFull and PerformanceGraphLight). Without one, an instance of that shader
    /// with no other properties is made.
    engine::Ref<engine::Material> ShaderFull;
    engine::Ref<engine::Material> ShaderLight;

    static void Reflect(engine::TypeBuilder<Performance_Graph>& t);

protected:
    void Update() override;
    /// Whether this frame's update may run (the audio graph needs a listener).
    virtual bool ShouldUpdate() const { return true; }

    /// The mode handling shared by the graphs: capacity and a fresh material of the mode's shader
    /// for every binding, then InitializeShader. Returns `resolution` clamped to the capacity.
    int ApplyMode(std::span<Performance_GraphShader* const> bindings, int resolution);

    bool m_isInitialized = false;
    engine::Ref<PerformanceManager> m_plotraManager;
    int m_resolution = 150;

private:
    engine::Material m_fallbackFull{"PerformanceGraphFull"};
    engine::Material m_fallbackLight{"PerformanceGraphLight"};
    int m_warnedResolution = 0;
    int m_warnedCapacity = 0;
};

}  // namespace OrvoGames::OrvoConsole::Performance
