/*
 * Wraps the children into rows with one routine, Flow, which both measures and places, so the
 * height asked for matches the rows laid out. The horizontal input pass reports widths, and the
 * vertical input pass runs Flow without placing. Flow reads the group's current width, so that
 * width must be final before either vertical pass runs.
 */
#include "engine/ui/FlowLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Decides each axis separately. An uncontrolled axis uses the child's current rectangle, so
// resizing the child by hand changes the flow.
Vector2 FlowLayoutGroup::ChildSize(RectTransform& child) const {
    const Vector2 own = child.rect().size();
    return {childControlWidth ? LayoutUtility::GetPreferredSize(child, 0) : own.x,
            childControlHeight ? LayoutUtility::GetPreferredSize(child, 1) : own.y};
}

void FlowLayoutGroup::SetTopPadding(int top) {
    if (padding_.top == top) return;
    padding_.top = top;
    SetDirty();
}

void FlowLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    // Minimum: the widest child; preferred: everything in one row.
    float widest = 0, row = 0;
    // Widths 30 and 50 with spacing 10 give a minimum of 50 and a preferred width of 90, before
    // padding.
    for (size_t i = 0; i < rectChildren_.size(); ++i) {
        const float w = ChildSize(*rectChildren_[i]).x;
        widest = std::max(widest, w);
        row += w + (i > 0 ? spacing.x : 0);
    }
    const float pad = float(padding_.horizontal());
    SetLayoutInputForAxis(widest + pad, row + pad, -1, 0);
}

void FlowLayoutGroup::CalculateLayoutInputVertical() {
    const float h = Flow(false);
    SetLayoutInputForAxis(h, h, -1, 1);
}

void FlowLayoutGroup::SetLayoutHorizontal() {
    // Rows depend on both sizes; placing happens in the vertical pass, once widths are known.
    for (RectTransform* child : rectChildren_)
        if (childControlWidth)
            child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, ChildSize(*child).x);
}

void FlowLayoutGroup::SetLayoutVertical() {
    Flow(true);
}

float FlowLayoutGroup::Flow(bool place) {
    RectTransform* own = rectTransform();
    const float inner = own->rect().width - float(padding_.horizontal());
    float x = 0, y = float(padding_.top), rowHeight = 0;
    bool rowEmpty = true;
    for (RectTransform* child : rectChildren_) {
        const Vector2 size = ChildSize(*child);
        // An empty row takes its child whatever the width, so an oversized child never leaves a
        // blank row above it. With inner 100, spacing 10 and three children of 45, the second ends
        // at exactly 100 and stays; the third would end at 155 and wraps. The 0.001 absorbs float
        // rounding.
        if (!rowEmpty && x + spacing.x + size.x > inner + 0.001f) {
            y += rowHeight + spacing.y;
            x = 0;
            rowHeight = 0;
            rowEmpty = true;
        }
        if (!rowEmpty) x += spacing.x;
        if (place) {
            // x excludes the left padding because inner already has both side paddings taken off.
            SetChildAlongAxis(*child, 0, float(padding_.left) + x, size.x);
            SetChildAlongAxis(*child, 1, y, size.y);
        }
        x += size.x;
        rowHeight = std::max(rowHeight, size.y);
        rowEmpty = false;
    }
    // y already includes the top padding, so a group without children returns just its two
    // vertical paddings.
    return y + rowHeight + float(padding_.bottom);
}

void FlowLayoutGroup::Reflect(TypeBuilder<FlowLayoutGroup>& t) {
    t.Field("spacing", &FlowLayoutGroup::spacing);
    t.Field("childControlWidth", &FlowLayoutGroup::childControlWidth);
    t.Field("childControlHeight", &FlowLayoutGroup::childControlHeight);
}

}  // namespace engine
