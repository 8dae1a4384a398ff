#pragma once
// ScrollRect: a viewport onto larger content that the user drags (vertically by default).
//
// A drag moves the content by the pointer's movement since the press (so it stays under the
// finger). `content` is a child of `viewport` (the scroll view itself when unset), which clips it
// with a RectMask2D. Clamped movement keeps the viewport covered (content smaller than the viewport
// sticks to its top / left edge), Unrestricted lets it go anywhere. With inertia the content glides
// on after a release, slowing by decelerationRate per second. The normalized position runs from 0
// (bottom / left end) to 1 (top / right end); onValueChanged receives it (a Vector2) whenever the
// content moves.

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;

enum class MovementType { Unrestricted = 0, Clamped = 2 };

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    ENGINE_TYPE(ScrollRect, Behaviour)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;
    HandlerList onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = Vector2::zero(); }
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(const Vector2& p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    bool dragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    static void Reflect(TypeBuilder<ScrollRect>& t);

protected:
    void LateUpdate() override;

private:
    RectTransform* View() const;
    /// Content and view rectangles in the view's space.
    bool Bounds(Rect& contentRect, Rect& viewRect) const;
    /// How far the content must move to satisfy the clamping, in the view's space.
    Vector2 Overshoot(const Vector2& move) const;
    void MoveContentTo(Vector2 anchored);

    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 lastPosition_;
    Vector2 velocity_;
    bool dragging_ = false;
    bool hasLast_ = false;
};

}  // namespace engine
