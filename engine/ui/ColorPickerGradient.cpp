/*
 * Builds a vertex-coloured mesh over the graphic's rectangle, either one quad or a stack of six,
 * with each colour multiplied by the graphic's own vertex colour.
 */
#include "engine/ui/ColorPickerGradient.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void ColorPickerGradient::SetHue(float h) {
    if (h == hue_) return;
    hue_ = h;
    // The strip's colours do not depend on hue_, so only the square needs its mesh built again.
    if (mode == GradientMode::SaturationValue) SetVerticesDirty();
}

void ColorPickerGradient::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    const Color k = vertexColor();
    if (mode == GradientMode::SaturationValue) {
        const Color pure = Color::HSVToRGB(hue_, 1, 1);
        vh.AddVert({r.xMin(), r.yMin(), 0}, Color::black() * k, {0, 0});
        vh.AddVert({r.xMin(), r.yMax(), 0}, Color::white() * k, {0, 1});
        vh.AddVert({r.xMax(), r.yMax(), 0}, pure * k, {1, 1});
        vh.AddVert({r.xMax(), r.yMin(), 0}, Color::black() * k, {1, 0});
        // Split along the black diagonal so each triangle interpolates the bilinear field exactly
        // along its edges.
        vh.AddTriangle(0, 1, 2);
        vh.AddTriangle(0, 2, 3);
        return;
    }
    for (int i = 0; i <= 6; ++i) {
        const float t = float(i) / 6;
        // The last row uses hue 0 in place of 1: both are red, and this way the value stays below
        // a full turn.
        const Color c = Color::HSVToRGB(i == 6 ? 0 : t, 1, 1) * k;
        const float y = r.yMin() + r.height * t;
        vh.AddVert({r.xMin(), y, 0}, c, {0, t});
        vh.AddVert({r.xMax(), y, 0}, c, {1, t});
    }
    for (int i = 0; i < 6; ++i) {
        // Each row adds a left and a right vertex, so row i starts at 2i; segment 2 joins vertices
        // 4 to 7.
        const int a = i * 2;
        vh.AddTriangle(a, a + 2, a + 3);
        vh.AddTriangle(a, a + 3, a + 1);
    }
}

void ColorPickerGradient::Reflect(TypeBuilder<ColorPickerGradient>& t) {
    t.Field("mode", &ColorPickerGradient::mode);
    t.PrivateField("hue", &ColorPickerGradient::hue_);
}

}  // namespace engine
