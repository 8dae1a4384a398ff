/*
 * Copies a graph's values, colours and limits into the material its image currently shows. The
 * order is SetMaterial, then InitializeShader, then the pushes, which use the property identifiers
 * looked up there. A fresh material starts from its source's properties, so everything has to be
 * pushed again after a swap. With no image or no material a push does nothing.
 */
#include "console/performance/Performance_GraphShader.h"

#include <algorithm>
#include <span>
#include <string>

namespace OrvoGames::OrvoConsole::Performance {

using engine::Material;

void Performance_GraphShader::SetMaterial(const Material& source) {
    // The image is handed a bare pointer, so m_material is what holds this binding's share of the
    // instance; assigning it gives up the previous one.
    m_material = Material::CopyOf(source);
    if (engine::Image* image = Image.get()) image->SetMaterial(m_material.get());
}

Material* Performance_GraphShader::material() const {
    engine::Image* image = Image.get();
    return image ? image->material() : nullptr;
}

void Performance_GraphShader::InitializeShader() {
    m_valuesPropertyId = Material::PropertyToID(Name);
    m_lengthPropertyId = Material::PropertyToID(Name_Length);
    if (Material* m = material()) {
        m_zeros.assign(size_t(std::max(ArrayMaxSize, 0)), 0.0f);
        m->SetFloatArray(m_valuesPropertyId, m_zeros);
    }
    m_averagePropertyId = Material::PropertyToID("Average");
    m_goodThresholdPropertyId = Material::PropertyToID("_GoodThreshold");
    m_cautionThresholdPropertyId = Material::PropertyToID("_CautionThreshold");
    m_goodColorPropertyId = Material::PropertyToID("_GoodColor");
    m_cautionColorPropertyId = Material::PropertyToID("_CautionColor");
    m_criticalColorPropertyId = Material::PropertyToID("_CriticalColor");
}

void Performance_GraphShader::UpdatePoints() {
    Material* m = material();
    if (!m) return;
    // The material's array holds ArrayMaxSize entries: values past it would be drawn nowhere.
    const size_t n = std::min(ShaderArrayValues.size(), size_t(std::max(ArrayMaxSize, 0)));
    // The first n values are sent: 150 values with a capacity of 128 lose the last 22, which in a
    // scrolling graph are the newest.
    m->SetFloatArray(m_valuesPropertyId, std::span<const float>(ShaderArrayValues.data(), n));
}

void Performance_GraphShader::UpdateColors() {
    if (Material* m = material()) {
        m->SetColor(m_goodColorPropertyId, GoodColor);
        m->SetColor(m_cautionColorPropertyId, CautionColor);
        m->SetColor(m_criticalColorPropertyId, CriticalColor);
    }
}

void Performance_GraphShader::UpdateThresholds() {
    if (Material* m = material()) {
        m->SetFloat(m_goodThresholdPropertyId, GoodThreshold);
        m->SetFloat(m_cautionThresholdPropertyId, CautionThreshold);
    }
}

// Uses the same limit as UpdatePoints, so the length and the pushed values agree as long as both
// run on the same array.
void Performance_GraphShader::UpdateArray() {
    if (Material* m = material())
        m->SetInt(m_lengthPropertyId,
                  int(std::min(ShaderArrayValues.size(), size_t(std::max(ArrayMaxSize, 0)))));
}

void Performance_GraphShader::UpdateAverage() {
    if (Material* m = material()) m->SetFloat(m_averagePropertyId, Average);
}

}  // namespace OrvoGames::OrvoConsole::Performance
