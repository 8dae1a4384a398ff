/*
 * Paints shapes given as signed distance functions into a float image and saves it as an 8-bit
 * PNG. The distance at a pixel's centre becomes a coverage, and Blend lays the colour over what
 * earlier calls left, so the order of calls decides what ends up on top. Only WritePng undoes the
 * premultiplied alpha and flips the rows.
 */
#include "tools/icons/IconCanvas.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace icons {

IconCanvas::IconCanvas(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * height * 4, 0.0f) {}

void IconCanvas::Blend(int x, int y, Rgba c, float coverage) {
    float* p = &pixels_[(size_t(y) * width_ + x) * 4];
    // `c` has straight alpha and is multiplied here, while `p` is already premultiplied.
    // Half-opaque white over opaque black gives 0.5 grey with alpha 1.
    const float a = c.a * coverage;
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

void IconCanvas::Fill(const std::function<float(float, float)>& distance, Rgba color) {
    FillShaded(distance, [color](float, float) { return color; });
}

void IconCanvas::FillShaded(const std::function<float(float, float)>& distance,
                            const std::function<Rgba(float, float)>& color) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // Distance 0 covers half the pixel, -0.5 or less all of it, 0.5 or more none.
            const float coverage = std::clamp(0.5f - distance(px, py), 0.0f, 1.0f);
            if (coverage > 0) Blend(x, y, color(px, py), coverage);
        }
}

bool IconCanvas::WritePng(const std::string& file) const {
    std::vector<std::uint8_t> out(size_t(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const float* p = &pixels_[(size_t(height_ - 1 - y) * width_ + x) * 4];
            std::uint8_t* o = &out[(size_t(y) * width_ + x) * 4];
            const float a = p[3];
            // Straight alpha in the file: un-premultiply, keeping fully transparent pixels white so
            // that bilinear filtering at edges does not darken tinted icons.
            for (int k = 0; k < 3; ++k)
                o[k] = std::uint8_t(
                    std::lround(std::clamp(a > 0 ? p[k] / a : 1.0f, 0.0f, 1.0f) * 255));
            o[3] = std::uint8_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
        }
    return stbi_write_png(file.c_str(), width_, height_, 4, out.data(), width_ * 4) != 0;
}

float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

float RoundedBox(float x, float y, float cx, float cy, float halfW, float halfH, float radius) {
    // Measured from a core box shrunk by `radius`, which the final subtraction grows back with
    // round corners; `radius` must not exceed either half size.
    const float qx = std::fabs(x - cx) - (halfW - radius);
    const float qy = std::fabs(y - cy) - (halfH - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // The nearest point's place along the segment, clamped to its ends; the ends must differ, as
    // their squared distance is the divisor.
    const float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * h, py - dy * h) - r;
}

}  // namespace icons
