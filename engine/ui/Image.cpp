/*
 * Turns a sprite and a rectangle into at most nine textured quads. Setters skip unchanged values
 * and otherwise mark the triangles; the base's geometry() then calls OnPopulateMesh, which takes
 * the sliced, filled or plain path. The sprite's size also feeds the layout through the preferred
 * sizes.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetSprite(Sprite* s) {
    if (sprite_.get() == s) return;
    sprite_ = s;
    SetVerticesDirty();
    // The preferred size comes from the sprite, so the layout must run again; the other setters
    // don't affect it.
    if (auto* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void Image::SetType(ImageType t) {
    if (t == type_) return;
    type_ = t;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    // Clamped before comparing, so 1.2 on a full image counts as no change.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    SetVerticesDirty();
}

Texture2D* Image::mainTexture() const {
    return sprite_ ? sprite_->texture() : nullptr;
}

// A 64-pixel-wide sprite at 200 pixels per unit asks for 64 * 100 / 200 = 32. Without a sprite the
// answer is 0, not the negative "no opinion".
float Image::preferredWidth() const {
    return sprite_ ? sprite_->rect().width * 100 / sprite_->pixelsPerUnit() : 0;
}

float Image::preferredHeight() const {
    return sprite_ ? sprite_->rect().height * 100 / sprite_->pixelsPerUnit() : 0;
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    if (auto* rt = rectTransform()) {
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferredWidth());
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferredHeight());
    }
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    const Vector4 uv = sprite_ ? sprite_->uv() : Vector4(0, 0, 1, 1);
    const Color c = vertexColor();
    // Returns before the aspect fit, so preserveAspect doesn't apply here. Without a sprite, a
    // sliced image falls through to one plain quad.
    if (type_ == ImageType::Sliced && sprite_) {
        Sliced(vh, r);
        return;
    }
    if (preserveAspect && sprite_ && sprite_->rect().height > 0 && r.height > 0) {
        const float aspect = sprite_->rect().width / sprite_->rect().height;
        // Too wide for the sprite: the height stays and the width shrinks about the centre. A
        // 200x50 rectangle with a square sprite becomes 50x50, starting 75 further right.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r = Rect(r.center().x - w / 2, r.y, w, r.height);
        } else {
            const float h = r.width / aspect;
            r = Rect(r.x, r.center().y - h / 2, r.width, h);
        }
    }
    if (type_ == ImageType::Filled) {
        if (fillAmount_ <= 0) return;
        // Position and texture range are cut by the same fraction, so the sprite is uncovered
        // rather than squeezed.
        if (fillMethod == FillMethod::Horizontal) {
            vh.AddRect(r.xMin(), r.yMin(), r.xMin() + r.width * fillAmount_, r.yMax(), uv.x, uv.y,
                       uv.x + (uv.z - uv.x) * fillAmount_, uv.w, c);
        } else {
            vh.AddRect(r.xMin(), r.yMin(), r.xMax(), r.yMin() + r.height * fillAmount_, uv.x, uv.y,
                       uv.z, uv.y + (uv.w - uv.y) * fillAmount_, c);
        }
        return;
    }
    vh.AddRect(r.xMin(), r.yMin(), r.xMax(), r.yMax(), uv.x, uv.y, uv.z, uv.w, c);
}

void Image::Sliced(VertexHelper& vh, const Rect& r) const {
    const Sprite& s = *sprite_;
    const Vector4 uv = s.uv();
    const Vector4 b = s.border();  // left, bottom, right, top (pixels)
    const float unit = 100 / s.pixelsPerUnit();
    float left = b.x * unit, bottom = b.y * unit, right = b.z * unit, top = b.w * unit;
    // A rectangle smaller than its borders shrinks them in proportion.
    if (left + right > r.width && left + right > 0) {
        // Borders of 30 and 10 in a width of 20 give k = 0.5, so 15 and 5, leaving the middle
        // column empty.
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float tw = s.texture() ? float(s.texture()->width()) : 1;
    const float th = s.texture() ? float(s.texture()->height()) : 1;
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    // Uses the sprite's own border pixels, not the shrunken sizes, so a squeezed border still
    // shows its whole strip of texture.
    const float us[4] = {uv.x, uv.x + b.x / tw, uv.z - b.z / tw, uv.z};
    const float vs[4] = {uv.y, uv.y + b.y / th, uv.w - b.w / th, uv.w};
    const Color c = vertexColor();
    vh.Reserve(9 * 4, 9 * 6);  // every cell, though thin ones are left out
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter) continue;
            // A border of 0 makes an empty row or column, so a borderless sprite yields just the
            // middle cell.
            if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
            vh.AddRect(xs[x], ys[y], xs[x + 1], ys[y + 1], us[x], vs[y], us[x + 1], vs[y + 1], c);
        }
}

void Image::GeometryRoom(size_t& vertices, size_t& indices) const {
    // The same test as in OnPopulateMesh; the two must agree for the reserved room to suffice.
    const bool sliced = type_ == ImageType::Sliced && sprite_;
    vertices = sliced ? 9 * 4 : 4;
    indices = sliced ? 9 * 6 : 6;
}

void Image::Reflect(TypeBuilder<Image>& t) {
    t.PrivateField("sprite", &Image::sprite_);
    t.PrivateField("type", &Image::type_);
    t.PrivateField("fillAmount", &Image::fillAmount_);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("preserveAspect", &Image::preserveAspect);
    t.Field("fillCenter", &Image::fillCenter);
}

}  // namespace engine
