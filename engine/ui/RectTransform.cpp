/*
 * Derives a UI element's rectangle from its anchors, pivot and size delta, and writes the
 * resulting pivot position into the object's Transform. Setters store their value and end in
 * Changed, which bumps the version, runs Apply down the tree and asks for a layout rebuild. Adopt
 * works the other way, folding a direct move of the Transform into anchoredPosition_ by comparing
 * it with written_. rect() is recomputed through the ancestors at each call, while ApplyTree hands
 * the parent rectangle down instead.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

namespace {

Vector2 LerpEach(const Vector2& a, const Vector2& b, const Vector2& t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

}  // namespace

RectTransform* RectTransform::Of(GameObject* go) {
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    return go->AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    Apply();
}

void RectTransform::OnEnable() {
    // A child appearing or vanishing changes its parent's layout.
    if (RectTransform* p = parentRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(p);
}

void RectTransform::OnDisable() {
    if (RectTransform* p = parentRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(p);
}

// Looks at the direct parent only: a plain object in between ends the chain, and parentRect() then
// yields the empty Rect.
RectTransform* RectTransform::parentRectTransform() const {
    Transform* parent = gameObject() ? transform()->parent() : nullptr;
    return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
    RectTransform* p = parentRectTransform();
    return p ? p->rect() : Rect();
}

Rect RectTransform::rect() const {
    const Rect parent = parentRect();
    // With anchors 0 and 1 in a parent 200 wide, a sizeDelta of -20 gives a width of 180; pivot
    // 0.5 then puts the left edge at -90.
    const Vector2 size = (anchorMax_ - anchorMin_) * parent.size() + sizeDelta_;
    return Rect(Vector2(-pivot_.x * size.x, -pivot_.y * size.y), size);
}

// parent.min() is measured from the parent's pivot, which makes the result a local position. For a
// parent spanning -100 to 100, both anchors at 1 and an anchored x of -10, it is -100 + 200 - 10 =
// 90.
Vector2 RectTransform::LocalPosition(const Rect& parent) const {
    return parent.min() + LerpEach(anchorMin_, anchorMax_, pivot_) * parent.size() +
           anchoredPosition_;
}

// Const because getters need it too, hence the mutable members. If 10 was last written and x is
// now 15, the anchored x grows by 5. Before the first write there is nothing to compare with, so
// the Transform's initial x and y are not taken over.
void RectTransform::Adopt() const {
    if (!hasWritten_ || !gameObject()) return;
    const Vector3& local = transform()->localPosition();
    const Vector2 now(local.x, local.y);
    if (now.x != written_.x || now.y != written_.y) {
        anchoredPosition_ += now - written_;
        written_ = now;
    }
}

Vector2 RectTransform::anchoredPosition() const {
    Adopt();
    return anchoredPosition_;
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    if (v == anchorMin_) return;
    Adopt();
    anchorMin_ = v;
    Changed();
}

void RectTransform::SetAnchorMax(const Vector2& v) {
    if (v == anchorMax_) return;
    Adopt();
    anchorMax_ = v;
    Changed();
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    Adopt();
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}

void RectTransform::SetPivot(const Vector2& v) {
    if (v == pivot_) return;
    Adopt();
    pivot_ = v;
    Changed();
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    // Must precede the comparison and the store: v may equal a stale value, and a move adopted
    // afterwards would be added on top of v.
    Adopt();
    if (v == anchoredPosition_) return;
    anchoredPosition_ = v;
    Changed();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    if (v == sizeDelta_) return;
    Adopt();
    sizeDelta_ = v;
    Changed();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (Vector2::one() - pivot_);
}

// Moves the lower-left corner and leaves offsetMax as it was. With pivot 0.5, size delta 100 and
// anchored 0, going from -50 to -30 gives size delta 80 and anchored 10, so offsetMax stays 10 +
// 40 = 50.
void RectTransform::SetOffsetMin(const Vector2& v) {
    const Vector2 offset = v - offsetMin();
    if (offset == Vector2::zero()) return;
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (Vector2::one() - pivot_);
    Changed();
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    const Vector2 offset = v - offsetMax();
    if (offset == Vector2::zero()) return;
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
    Changed();
}

void RectTransform::Stretch() {
    SetAnchors(Vector2::zero(), Vector2::one());
    SetOffsetMin(Vector2::zero());
    SetOffsetMax(Vector2::zero());
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = int(axis);
    Vector2 sd = sizeDelta_;
    // The anchor box already supplies part of the size: for 150 in a parent of 200 with an anchor
    // span of 0.5, the delta is 50.
    sd[a] = size - parentRect().size()[a] * (anchorMax_[a] - anchorMin_[a]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    Adopt();
    Vector2 amin = anchorMin_, amax = anchorMax_, sd = sizeDelta_, ap = anchoredPosition_;
    amin[axis] = anchor;
    amax[axis] = anchor;
    sd[axis] = size;
    // The position is that of the pivot, so its share of the size is added to the inset. Right
    // edge, inset 10, size 40, pivot 0.5: -10 - 20 = -30.
    ap[axis] = end ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
    if (amin == anchorMin_ && amax == anchorMax_ && sd == sizeDelta_ && ap == anchoredPosition_)
        return;
    anchorMin_ = amin;
    anchorMax_ = amax;
    sizeDelta_ = sd;
    anchoredPosition_ = ap;
    Changed();
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    const Rect r = rect();
    corners[0] = Vector3(r.xMin(), r.yMin(), 0);
    corners[1] = Vector3(r.xMin(), r.yMax(), 0);
    corners[2] = Vector3(r.xMax(), r.yMax(), 0);
    corners[3] = Vector3(r.xMax(), r.yMin(), 0);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    const Matrix4x4& m = transform()->localToWorldMatrix();
    for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint3x4(corners[i]);
}

void RectTransform::Changed() {
    ++version_;
    if (gameObject()) transform()->MarkSubtreeChanged();
    Apply();
    LayoutRebuilder::MarkLayoutForRebuild(this);
}

void RectTransform::Apply() {
    if (!gameObject()) return;
    ApplyTree(parentRect());
}

void RectTransform::ApplyTree(const Rect& parent) {
    // Has to come before the write below, which would otherwise overwrite a direct move of the
    // Transform.
    Adopt();
    Transform* t = transform();
    const Vector2 p = LocalPosition(parent);
    const Vector3& local = t->localPosition();
    if (!hasWritten_ || local.x != p.x || local.y != p.y) {
        t->SetLocalPosition(Vector3(p.x, p.y, local.z));
        ++version_;
    }
    written_ = p;
    hasWritten_ = true;
    const Vector2 size = (anchorMax_ - anchorMin_) * parent.size() + sizeDelta_;
    const Rect own(Vector2(-pivot_.x * size.x, -pivot_.y * size.y), size);
    // Also true when only the pivot of a non-empty rectangle changed, since that shifts its
    // minimum.
    const bool resized = !(own == lastRect_);
    lastRect_ = own;
    if (resized) {
        ++version_;
        t->MarkSubtreeChanged();
    }
    const void* parentNow = t->parent();
    if (parentNow != lastParent_) {
        // Moved under another parent: both parents' layouts change.
        if (RectTransform* p2 = parentRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(p2);
        lastParent_ = parentNow;
        ++version_;
    }
    // Children depend on this rectangle, so they follow it; the descent stops at a child without a
    // RectTransform, matching parentRectTransform().
    for (Transform* child : t->children())
        if (auto* rt = child->gameObject()->GetComponent<RectTransform>()) rt->ApplyTree(own);
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.PrivateField("anchorMin", &RectTransform::anchorMin_);
    t.PrivateField("anchorMax", &RectTransform::anchorMax_);
    t.PrivateField("pivot", &RectTransform::pivot_);
    t.PrivateField("anchoredPosition", &RectTransform::anchoredPosition_);
    t.PrivateField("sizeDelta", &RectTransform::sizeDelta_);
    t.Property("rect", &RectTransform::rect);
    t.Property("offsetMin", &RectTransform::offsetMin, &RectTransform::SetOffsetMin);
    t.Property("offsetMax", &RectTransform::offsetMax, &RectTransform::SetOffsetMax);
}

}  // namespace engine
