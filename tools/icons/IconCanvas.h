#pragma once
// IconCanvas: an RGBA image that shapes are painted into with anti-aliased edges, from signed
// distances (negative inside), so every icon is resolution-independent code rather than art.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace icons {

struct Rgba {
    float r, g, b, a;
};

class IconCanvas {
public:
    IconCanvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    /// Paints `color` over the image where `distance(x, y)` (pixels, negative inside) says the
    /// shape is, with a one-pixel soft edge; x right, y up from the lower-left corner, in pixels.
    void Fill(const std::function<float(float x, float y)>& distance, Rgba color);
    /// Like Fill, but the colour may vary over the shape.
    void FillShaded(const std::function<float(float x, float y)>& distance,
                    const std::function<Rgba(float x, float y)>& color);

    /// Writes a PNG (rows top to bottom, as files store them); false when it cannot be written.
    bool WritePng(const std::string& file) const;

private:
    void Blend(int x, int y, Rgba c, float coverage);

    int width_, height_;
    std::vector<float> pixels_;  // premultiplied RGBA, rows bottom to top
};

// Signed distances of basic shapes (pixels).
float Circle(float x, float y, float cx, float cy, float r);
float RoundedBox(float x, float y, float cx, float cy, float halfW, float halfH, float radius);
/// A capsule: the segment from (ax, ay) to (bx, by) thickened by r.
float Capsule(float x, float y, float ax, float ay, float bx, float by, float r);

}  // namespace icons
