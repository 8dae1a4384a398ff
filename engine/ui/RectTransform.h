#pragma once
// RectTransform: the rectangle of a UI element, placed relative to its parent's rectangle.
//
// The core gives every object a plain Transform, so a UI object carries this component next to
// it. The rectangle is the source of the object's local x and y: every change here (and every
// change of the parent rectangle) rewrites the Transform's local position at once; rotation,
// scale and local z stay the Transform's own. Code that moves the Transform directly (a knob
// placed by local position) is adopted: the anchored position follows the move.
//
// Terms (all in the parent rectangle's units):
//   anchorMin/anchorMax  corners of the anchor box, as fractions of the parent rectangle;
//   pivot                the point the rectangle turns and scales about, as a fraction of itself;
//   anchoredPosition     the pivot's offset from the anchor reference point (the anchor box at
//                        the pivot's fractions);
//   sizeDelta            the rectangle's size minus the anchor box's size;
//   offsetMin/offsetMax  the lower-left / upper-right corner's offset from its anchor corner.
// rect() is the rectangle in the object's local space: its origin is the pivot.
// An element without a parent rectangle is laid out against an empty rectangle at its parent's
// origin (a canvas root is placed by its Canvas).

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RectTransform : public Component {
    ENGINE_TYPE(RectTransform, Component)
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    /// The object's RectTransform, added when it has none.
    static RectTransform* Of(GameObject* go);

    const Vector2& anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& v);
    const Vector2& anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& v);
    /// Both anchors at once.
    void SetAnchors(const Vector2& min, const Vector2& max);
    const Vector2& pivot() const { return pivot_; }
    /// Keeps the anchored position (so the rectangle moves around the new pivot).
    void SetPivot(const Vector2& v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& v);
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& v);
    Vector2 offsetMin() const;
    void SetOffsetMin(const Vector2& v);
    Vector2 offsetMax() const;
    void SetOffsetMax(const Vector2& v);

    /// The rectangle in local space (origin at the pivot).
    Rect rect() const;
    /// The parent's rectangle, or an empty one when the parent has no RectTransform.
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;

    /// Corners in local space / world space: lower left, upper left, upper right, lower right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;

    /// Sets the size along an axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors to one parent edge and places the rectangle `inset` from it with size `size`.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    /// Fills the parent: anchors (0,0)-(1,1), both offsets zero.
    void Stretch();

    /// Rewrites the Transform's local position from the rectangle (and the children's, whose
    /// placement depends on this rectangle). Setters call it; the UI system calls it once per
    /// frame for every active element so that re-parenting and screen changes take effect (an
    /// element that becomes active is placed at once).
    void Apply();

    /// Bumped by every change of the rectangle or of its placement in the parent.
    std::uint64_t version() const { return version_; }

    static void Reflect(TypeBuilder<RectTransform>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    Vector2 LocalPosition(const Rect& parent) const;
    /// Adopts a move of the Transform made behind the rectangle's back.
    void Adopt() const;
    void Changed();
    void ApplyTree(const Rect& parent);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_{0, 0};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 written_{0, 0};  // the local x, y last written to the Transform
    mutable bool hasWritten_ = false;
    std::uint64_t version_ = 1;
    Rect lastRect_{};
    const void* lastParent_ = nullptr;
};

}  // namespace engine
