/*
 * Gathers the children a layout group places and offers derived groups the arithmetic for placing
 * them. The horizontal input pass fills rectChildren_, which later steps of the same layout reuse,
 * so it has to run first. Changes to padding, alignment or the enabled state go through SetDirty
 * to the rebuilder.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* LayoutGroup::rectTransform() const {
    return GetComponent<RectTransform>();
}

void LayoutGroup::OnEnable() {
    SetDirty();
}

void LayoutGroup::OnDisable() {
    SetDirty();
}

void LayoutGroup::SetDirty() {
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void LayoutGroup::SetPadding(const RectOffset& p) {
    padding_ = p;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
    childAlignment_ = a;
    SetDirty();
}

// A derived group that overrides this needs the base call before it reads rectChildren_; the
// vertical pass does not refresh the list.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    for (Transform* child : transform()->children()) {
        GameObject* go = child->gameObject();
        if (!go->activeInHierarchy()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt || LayoutUtility::IgnoresLayout(*rt)) continue;
        rectChildren_.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    total_[axis][0] = min;
    total_[axis][1] = preferred;
    total_[axis][2] = flexible;
}

// With 200 available, 20 of horizontal padding (10 on the left), a block of 100 and a fraction of
// 0.5, the start is 10 + 80 * 0.5 = 50. A block too large gives a negative surplus, which moves
// the start back unless the fraction is 0.
float LayoutGroup::GetStartOffset(int axis, float requiredSpace) const {
    const RectTransform* rt = rectTransform();
    const float available = rt->rect().size()[axis];
    const float inner = available - (axis == 0 ? padding_.horizontal() : padding_.vertical());
    const float surplus = inner - requiredSpace;
    const float fraction = AnchorFraction(childAlignment_, axis);
    return float(axis == 0 ? padding_.left : padding_.top) + surplus * fraction;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(
        axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, child.rect().size()[axis]);
}

void LayoutGroup::Reflect(TypeBuilder<LayoutGroup>& t) {
    t.PrivateField("padding", &LayoutGroup::padding_);
    t.PrivateField("childAlignment", &LayoutGroup::childAlignment_);
}

}  // namespace engine
