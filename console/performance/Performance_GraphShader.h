#pragma once
// Performance_GraphShader: binds one graph image's material to the values it draws. Every graph
// material declares the same properties (the shader contract of the overlay's graph shaders):
//   "GraphValues"         the values, oldest or lowest first, 0..1 of the image's height; -1 marks
//                         a gap (the audio graph's bar groups). ArrayMaxSize entries; the shaders
//                         read them packed four to a vec4, so 512 values take 128 uniform vectors;
//   "GraphValues_Length"  how many entries are valid (the graph's resolution);
//   "Average"             height of the average line (0: none);
//   "_GoodThreshold", "_CautionThreshold"  heights of the band limits;
//   "_GoodColor", "_CautionColor", "_CriticalColor"  the colours of values at or above the good
//                         limit, at or above the caution limit, and below it.
//
// The binding owns the material instance it drives (SetMaterial), so a graph can swap shaders
// without leaking the previous instance. Pushing values copies into the material's own storage:
// no allocation once the array has reached its capacity.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/reflect/Ref.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

namespace OrvoGames::OrvoConsole::Performance {

class Performance_GraphShader {
public:
    static constexpr int ArrayMaxSizeFull = 512;
    static constexpr int ArrayMaxSizeLight = 128;

    int ArrayMaxSize = ArrayMaxSizeLight;
    std::vector<float> ShaderArrayValues;
    engine::Ref<engine::Image> Image;
    static constexpr std::string_view Name = "GraphValues";
    static constexpr std::string_view Name_Length = "GraphValues_Length";

    float Average = 0;
    float GoodThreshold = 0;
    float CautionThreshold = 0;
    engine::Color GoodColor = engine::Color::white();
    engine::Color CautionColor = engine::Color::white();
    engine::Color CriticalColor = engine::Color::white();

    /// Gives the image a new material instance, a copy of `source` (its shader and starting
    /// properties), owned by this binding.
    void SetMaterial(const engine::Material& source);
    /// The material currently assigned to the image (null when there is no image or none is set).
    engine::Material* material() const;

    /// Fixes the array's capacity (ArrayMaxSize zeros) and looks up the property identifiers.
    void InitializeShader();
    /// "GraphValues" <- ShaderArrayValues, at most ArrayMaxSize of them.
    void UpdatePoints();
    void UpdateColors();
    void UpdateThresholds();
    /// "GraphValues_Length" <- the number of values, at most ArrayMaxSize.
    void UpdateArray();
    void UpdateAverage();

private:
    std::shared_ptr<engine::Material> m_material;
    std::vector<float> m_zeros;
    int m_valuesPropertyId = 0;
    int m_lengthPropertyId = 0;
    int m_averagePropertyId = 0;
    int m_goodThresholdPropertyId = 0;
    int m_cautionThresholdPropertyId = 0;
    int m_goodColorPropertyId = 0;
    int m_cautionColorPropertyId = 0;
    int m_criticalColorPropertyId = 0;
};

}  // namespace OrvoGames::OrvoConsole::Performance
