/*
 * Scrolls a content rectangle inside a view by dragging, with a glide after release. A drag
 * records where pointer and content started, and later drag events place the content from that
 * pair; LateUpdate() measures the speed meanwhile and spends it once the drag ends. Drags, glides
 * and normalized positions move the content through MoveContentTo(), which applies the axis
 * switches and the clamping and raises onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

RectTransform* ScrollRect::View() const {
    return viewport ? viewport.get() : GetComponent<RectTransform>();
}

// Brings the content's box into the view's local space, so that the two compare directly; a
// rotated content is measured by its enclosing box. On false, c and v hold nothing usable.
bool ScrollRect::Bounds(Rect& c, Rect& v) const {
    RectTransform* view = View();
    RectTransform* ct = content.get();
    if (!view || !ct) return false;
    v = view->rect();
    Vector3 corners[4];
    ct->GetWorldCorners(corners);
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Vector3& w : corners) {
        const Vector3 l = view->transform()->InverseTransformPoint(w);
        x0 = std::min(x0, l.x), y0 = std::min(y0, l.y);
        x1 = std::max(x1, l.x), y1 = std::max(y1, l.y);
    }
    c = Rect::MinMaxRect(x0, y0, x1, y1);
    return true;
}

// Returns the correction that brings the content back in bounds after the move. With a view from 0
// to 100 and a content 300 wide at -50, a move of 80 puts its left edge at 30, so x is corrected
// by -30.
Vector2 ScrollRect::Overshoot(const Vector2& move) const {
    Rect c, v;
    if (!Bounds(c, v)) return {};
    c = Rect(c.position() + move, c.size());
    Vector2 fix;
    // Horizontal: a short content keeps to the left edge; a long one covers the view.
    if (c.width <= v.width)
        fix.x = v.xMin() - c.xMin();
    else if (c.xMin() > v.xMin())
        fix.x = v.xMin() - c.xMin();
    else if (c.xMax() < v.xMax())
        fix.x = v.xMax() - c.xMax();
    // Vertical: a short content keeps to the top edge.
    if (c.height <= v.height)
        fix.y = v.yMax() - c.yMax();
    else if (c.yMax() < v.yMax())
        fix.y = v.yMax() - c.yMax();
    else if (c.yMin() > v.yMin())
        fix.y = v.yMin() - c.yMin();
    return fix;
}

void ScrollRect::MoveContentTo(Vector2 anchored) {
    RectTransform* ct = content.get();
    if (!ct) return;
    const Vector2 now = ct->anchoredPosition();
    if (!horizontal) anchored.x = now.x;
    if (!vertical) anchored.y = now.y;
    if (movementType == MovementType::Clamped) {
        // Overshoot() measures from the current position, so it gets the step, not the target.
        const Vector2 fix = Overshoot(anchored - now);
        if (horizontal) anchored.x += fix.x;
        if (vertical) anchored.y += fix.y;
    }
    if (anchored == now) return;
    ct->SetAnchoredPosition(anchored);
    onValueChanged.InvokeWith(normalizedPosition());
}

Vector2 ScrollRect::normalizedPosition() const {
    Rect c, v;
    if (!Bounds(c, v)) return {};
    // A view from 0 to 100 over a content 300 wide at -50 gives 50 / 200 = 0.25. A content that
    // fits leaves no range to divide by, so it reports only 0 or 1.
    auto axis = [](float cMin, float cSize, float vMin, float vSize) {
        if (cSize <= vSize) return vMin > cMin ? 1.0f : 0.0f;
        return (vMin - cMin) / (cSize - vSize);
    };
    return {axis(c.xMin(), c.width, v.xMin(), v.width),
            axis(c.yMin(), c.height, v.yMin(), v.height)};
}

// Solves normalizedPosition() for the content's lower edges; an axis on which the content fits
// asks for no move.
void ScrollRect::SetNormalizedPosition(const Vector2& p) {
    Rect c, v;
    RectTransform* ct = content.get();
    if (!Bounds(c, v) || !ct) return;
    Vector2 move;
    if (c.width > v.width) move.x = (v.xMin() - p.x * (c.width - v.width)) - c.xMin();
    if (c.height > v.height) move.y = (v.yMin() - p.y * (c.height - v.height)) - c.yMin();
    MoveContentTo(ct->anchoredPosition() + move);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition(Vector2(normalizedPosition().x, y));
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* view = View();
    if (!view || !content) return;
    Vector2 local;
    // From the press, not from where the drag threshold was crossed: the content stays under the
    // finger.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.pressPosition,
                                                                  e.pressEventCamera, local))
        return;
    pointerStart_ = local;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* view = View();
    if (!dragging_ || !view) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.position,
                                                                  e.pressEventCamera, local))
        return;
    // Measured from the start of the drag, not added up per event, so a pointer that ran past a
    // clamped edge and comes back meets the content at the same spot.
    MoveContentTo(contentStart_ + (local - pointerStart_));
}

// velocity_ is kept, for LateUpdate() to glide on.
void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* ct = content.get();
    if (!ct) return;
    const float dt = Time::unscaledDeltaTime();
    const Vector2 position = ct->anchoredPosition();
    // The new rate's weight is dt * 10, at most 1: a frame of 0.02 s blends in a fifth of it.
    // Holding still before the release therefore lets the speed fade.
    if (dragging_) {
        // The release velocity: a smoothed rate of the last frames' movement.
        if (hasLast_ && dt > 0)
            velocity_ =
                velocity_ + ((position - lastPosition_) / dt - velocity_) * std::min(1.0f, dt * 10);
    } else if (inertia && velocity_.sqrMagnitude() > 1) {
        // decelerationRate is the share of speed left after one second, whatever the frame rate:
        // 0.25 leaves half after 0.5 s.
        velocity_ *= std::pow(decelerationRate, dt);
        MoveContentTo(position + velocity_ * dt);
        const Vector2 after = ct->anchoredPosition();
        // Stopped by an edge: the glide ends there.
        if (horizontal && std::fabs(after.x - (position.x + velocity_.x * dt)) > 0.01f)
            velocity_.x = 0;
        if (vertical && std::fabs(after.y - (position.y + velocity_.y * dt)) > 0.01f)
            velocity_.y = 0;
    } else {
        velocity_ = Vector2::zero();
        // Content or view resized: keep within bounds.
        if (movementType == MovementType::Clamped) MoveContentTo(position);
    }
    // Taken after this frame's own moves, so that a glide's last step does not count toward a new
    // drag's speed.
    lastPosition_ = ct->anchoredPosition();
    hasLast_ = true;
}

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content);
    t.Field("viewport", &ScrollRect::viewport);
    t.Field("horizontal", &ScrollRect::horizontal);
    t.Field("vertical", &ScrollRect::vertical);
    t.Field("movementType", &ScrollRect::movementType);
    t.Field("inertia", &ScrollRect::inertia);
    t.Field("decelerationRate", &ScrollRect::decelerationRate);
    t.Field("onValueChanged", &ScrollRect::onValueChanged);
}

}  // namespace engine
