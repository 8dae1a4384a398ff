/*
 * Caches a graphic's triangles and counts the changes that concern the canvas. Setters that alter
 * the look mark the triangles and raise both counters; a new material only raises the counters,
 * since the triangles stay valid. Nothing is built until geometry() is called.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas* Graphic::canvas() const {
    return canvas_.get();
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

void Graphic::OnEnable() {
    SetVerticesDirty();
}

// Leaves the triangles unmarked, since OnEnable marks them anyway.
void Graphic::OnDisable() {
    Bump();
}

void Graphic::SetColor(const Color& c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

void Graphic::SetTint(const Color& c) {
    if (c == tint_) return;
    tint_ = c;
    SetVerticesDirty();
}

void Graphic::SetMaterial(Material* m) {
    if (material_.get() == m) return;
    material_ = m;
    Bump();
}

void Graphic::SetVerticesDirty() {
    verticesDirty_ = true;
    Bump();
}

const VertexHelper& Graphic::geometry() {
    RectTransform* rt = rectTransform();
    // A resized rectangle needs new triangles; a moved one only new placement.
    if (rt && rt->version() != rectVersion_) {
        rectVersion_ = rt->version();
        verticesDirty_ = true;
    }
    if (verticesDirty_) {
        // Cleared before the build, so a mark made during OnPopulateMesh lasts until the next
        // call.
        verticesDirty_ = false;
        geometry_.Clear();
        OnPopulateMesh(geometry_);
    }
    return geometry_;
}

void Graphic::SetAsideGeometry() {
    SetAsideBuildStorage();
    // Storage that exists is kept whatever its size; SetAsideBuildStorage has run by then, so it
    // happens on every call.
    if (geometry_.vertices().capacity() > 0) return;
    size_t vertices = 0, indices = 0;
    GeometryRoom(vertices, indices);
    geometry_.Reserve(vertices, indices);
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    vh.AddRect(r.xMin(), r.yMin(), r.xMax(), r.yMax(), 0, 0, 1, 1, vertexColor());
}

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.PrivateField("color", &Graphic::color_);
    t.PrivateField("material", &Graphic::material_);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace engine
