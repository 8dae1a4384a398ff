#pragma once
// Sprite: a part of a texture to draw in the UI — its pixel rectangle and, for panels that
// stretch, the border widths (left, bottom, right, top) that a sliced image keeps unscaled.
// Content files "*.sprite.json":
//
//     {"texture": "ui/panel_rounded.png", "border": [24, 24, 24, 24]}
//
// with optional "rect": [x, y, width, height] (pixels from the lower left; the whole texture when
// absent) and "pixelsPerUnit" (100: one pixel per canvas unit).

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "engine/reflect/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Sprite : public Asset {
    ENGINE_TYPE(Sprite, Asset)
public:
    Sprite() = default;
    /// A sprite over `rect` of `texture` (the whole texture when `rect` is empty).
    static std::unique_ptr<Sprite> Create(Texture2D* texture, Rect rect = {}, Vector4 border = {},
                                          float pixelsPerUnit = 100);
    /// Reads a *.sprite.json file; throws ContentError naming `assetPath` and the JSON path.
    static std::unique_ptr<Sprite> LoadFile(const std::filesystem::path& file,
                                            const std::string& assetPath);

    Texture2D* texture() const { return texture_.get(); }
    /// Pixels of the texture.
    const Rect& rect() const { return rect_; }
    /// Left, bottom, right, top, in pixels.
    const Vector4& border() const { return border_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    /// Texture coordinates of the rectangle: (u0, v0, u1, v1).
    Vector4 uv() const;

    static void Reflect(TypeBuilder<Sprite>& t);

private:
    Ref<Texture2D> texture_;
    Rect rect_;
    Vector4 border_;
    float pixelsPerUnit_ = 100;
};

}  // namespace engine
