#pragma once
// Graphic: the base of everything a canvas draws (Image, Text, the colour picker's gradients).
//
// A graphic draws the triangles its OnPopulateMesh makes, in its rectangle's space, multiplied by
// `color` and by a tint that selectables set for their pressed and highlighted states. It draws
// with the default UI material and its mainTexture(), or through `material` when one is set: the
// material is then used as it is (its own textures and properties, changes showing at once), and
// the graphic supplies positions, colours and texture coordinates.
//
// The canvas rebuilds its batches only when a graphic's look, rectangle, placement or drawing
// order changed; setters here mark the graphic for that. raycastTarget graphics are what pointer
// events hit.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/reflect/Ref.h"
#include "engine/render/Material.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;
class Texture2D;

class Graphic : public Behaviour {
    ENGINE_TYPE(Graphic, Behaviour)
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& c);
    /// A multiplier over `color` that does not change it (selectable transitions).
    const Color& tint() const { return tint_; }
    void SetTint(const Color& c);

    Material* material() const { return material_.get(); }
    void SetMaterial(Material* m);

    bool raycastTarget = true;

    /// The texture the default material samples (null: white).
    virtual Texture2D* mainTexture() const { return nullptr; }

    RectTransform* rectTransform() const;
    /// The canvas drawing it (as of the canvas's last pass), or null.
    Canvas* canvas() const;

    /// Marks the triangles for rebuilding (the look or the rectangle changed).
    void SetVerticesDirty();
    void SetMaterialDirty() { Bump(); }

    /// Its triangles, rebuilt first when marked.
    const VertexHelper& geometry();
    /// Sets aside storage for the triangles it draws in its present state (an image's nine cells,
    /// a text's characters) without building them, when it has none yet: the canvas does so for
    /// graphics not shown yet, so that showing one later (a pooled bar) grows nothing.
    void SetAsideGeometry();
    /// Bumped by every change that needs the canvas to rebuild its batches.
    std::uint64_t version() const { return version_; }
    /// Changes of every graphic so far: one graphic's change (new glyphs in a shared font atlas)
    /// can change how others draw, so the UI refreshes every canvas when this moved.
    static std::uint64_t changeCount() { return changeCount_; }

    /// Whether a point in this graphic's rectangle space counts as a hit (the whole rectangle by
    /// default).
    virtual bool IsRaycastLocationValid(const Vector2& /*localPoint*/) const { return true; }

    /// Called by the canvas pass every frame before drawing: a chance to notice outside changes
    /// (a text's font atlas grew, the canvas's scale changed).
    virtual void Refresh() {}

    static void Reflect(TypeBuilder<Graphic>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// The triangles in rectangle space; the default is the rectangle in `color`.
    virtual void OnPopulateMesh(VertexHelper& vh);
    /// The most vertices and indices OnPopulateMesh makes in the present state (a quad here).
    virtual void GeometryRoom(size_t& vertices, size_t& indices) const {
        vertices = 4;
        indices = 6;
    }
    /// What building its triangles needs besides them (a text's line breaks), set aside with
    /// them (SetAsideGeometry).
    virtual void SetAsideBuildStorage() {}
    /// The colour to give vertices (colour times tint).
    Color vertexColor() const { return color_ * tint_; }

    Color color_ = Color::white();
    Ref<Material> material_;

private:
    friend class UiSystem;
    VertexHelper geometry_;
    Color tint_ = Color::white();
    bool verticesDirty_ = true;
    void Bump() {
        ++version_;
        ++changeCount_;
    }
    std::uint64_t version_ = 1;
    std::uint64_t rectVersion_ = 0;
    static inline std::uint64_t changeCount_ = 0;
    Ref<Canvas> canvas_;
};

}  // namespace engine
