#pragma once
// ColorPickerGradient: the colour fields of the HSV colour picker, drawn from vertex colours (no
// texture): the saturation/value square for a hue (black at the bottom, white at the top left,
// the pure hue at the top right — RGB is bilinear in saturation and value, so four corners draw
// it exactly) or the hue strip (six linear segments from red at the bottom round to red at the
// top).

#include "engine/ui/Graphic.h"

namespace engine {

enum class GradientMode { SaturationValue = 0, Hue = 1 };

class ColorPickerGradient : public Graphic {
    ENGINE_TYPE(ColorPickerGradient, Graphic)
public:
    GradientMode mode = GradientMode::SaturationValue;

    float hue() const { return hue_; }
    void SetHue(float h);

    static void Reflect(TypeBuilder<ColorPickerGradient>& t);

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    float hue_ = 0;
};

}  // namespace engine
