/*
 * Stacks children in two passes per axis: the Calculate methods report what the group asks for,
 * and the SetLayout methods hand out the size it got. Both read each child through ChildSizes, so
 * measuring and placing agree. Across the stack the largest child counts; along it sizes and gaps
 * add up. SetLayoutVertical works from the vertical totals in total_, so the vertical calculation
 * has to run before it.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Without control, minimum and preferred are both the child's current size, so blending between
// them in SetLayoutVertical yields that same size.
void VerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, bool control, bool expand,
                                     float& min, float& preferred, float& flexible) const {
    if (!control) {
        min = preferred = child.rect().size()[axis];
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forcing expansion only raises flexibility to at least 1. A child that asks for 3 keeps 3 and
    // takes three times the share of one raised from 0.
    if (expand) flexible = std::max(flexible, 1.0f);
}

// Children share the width, so the maximum is taken: preferred widths 30 and 50 with 10 of padding
// give 60, not 90.
void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    float min = 0, preferred = 0, flexible = 0;
    for (RectTransform* child : rectChildren_) {
        float cmin, cpref, cflex;
        ChildSizes(*child, 0, childControlWidth, childForceExpandWidth, cmin, cpref, cflex);
        min = std::max(min, cmin);
        preferred = std::max(preferred, cpref);
        flexible = std::max(flexible, cflex);
    }
    const float pad = float(padding_.horizontal());
    SetLayoutInputForAxis(min + pad, preferred + pad, flexible, 0);
}

void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    float min = 0, preferred = 0, flexible = 0;
    for (size_t i = 0; i < rectChildren_.size(); ++i) {
        float cmin, cpref, cflex;
        ChildSizes(*rectChildren_[i], 1, childControlHeight, childForceExpandHeight, cmin, cpref,
                   cflex);
        // The gap goes before every child but the first, so three children with spacing 5 add 10.
        // With no children the result is the padding alone.
        const float gap = i > 0 ? spacing : 0;
        min += cmin + gap;
        preferred += cpref + gap;
        flexible += cflex;
    }
    const float pad = float(padding_.vertical());
    SetLayoutInputForAxis(min + pad, preferred + pad, flexible, 1);
}

void VerticalLayoutGroup::SetLayoutHorizontal() {
    const float inner = rectTransform()->rect().width - float(padding_.horizontal());
    for (RectTransform* child : rectChildren_) {
        float cmin, cpref, cflex;
        ChildSizes(*child, 0, childControlWidth, childForceExpandWidth, cmin, cpref, cflex);
        if (childControlWidth) {
            // A flexible child takes the inner width, another stops at its preferred width. The
            // minimum wins over both: with 80 inside and a minimum of 100 the child is 100 wide
            // and overflows.
            const float size = std::max(cmin, cflex > 0 ? inner : std::min(inner, cpref));
            SetChildAlongAxis(*child, 0, GetStartOffset(0, size), size);
        } else {
            SetChildAlongAxis(*child, 0, GetStartOffset(0, cpref));
        }
    }
}

void VerticalLayoutGroup::SetLayoutVertical() {
    const float available = rectTransform()->rect().height - float(padding_.vertical());
    // The stored totals include padding, which is taken off to compare with the available height.
    // Spacing stays in, since it uses up that height too.
    const float minTotal = total_[1][0] - float(padding_.vertical());
    const float prefTotal = total_[1][1] - float(padding_.vertical());
    const float flexTotal = total_[1][2];
    // Between minimum and preferred sizes first; what is left goes to the flexible children.
    float toPreferred = 0, perFlex = 0;
    if (childControlHeight) {
        // Minimums 10 and 20, preferred 30 and 40, spacing 5: the totals are 35 and 75. With 55
        // available the factor is 20 / 40 = 0.5, giving heights 20 and 30, which fill 55 with the
        // gap. The test avoids dividing by zero when both totals are equal.
        if (prefTotal > minTotal)
            toPreferred = std::clamp((available - minTotal) / (prefTotal - minTotal), 0.0f, 1.0f);
        // Continuing that example with 100 available and a flexibility of 1 each, the 25 left over
        // adds 12.5 to each child.
        if (flexTotal > 0 && available > prefTotal) perFlex = (available - prefTotal) / flexTotal;
    }
    // The whole stack is measured before anything is placed, because the start offset depends on
    // its total height.
    float used = 0;
    for (size_t i = 0; i < rectChildren_.size(); ++i) {
        float cmin, cpref, cflex;
        ChildSizes(*rectChildren_[i], 1, childControlHeight, childForceExpandHeight, cmin, cpref,
                   cflex);
        float size =
            childControlHeight ? cmin + (cpref - cmin) * toPreferred + cflex * perFlex : cpref;
        used += size + (i > 0 ? spacing : 0);
    }
    float pos = GetStartOffset(1, used);
    // Flexible children use up all the spare height, leaving nothing to align, so the stack starts
    // right at the top padding.
    if (perFlex > 0) pos = float(padding_.top);
    for (RectTransform* child : rectChildren_) {
        float cmin, cpref, cflex;
        ChildSizes(*child, 1, childControlHeight, childForceExpandHeight, cmin, cpref, cflex);
        // This must stay the same formula as in the measuring loop, or the stack would no longer
        // match the start offset.
        const float size =
            childControlHeight ? cmin + (cpref - cmin) * toPreferred + cflex * perFlex : cpref;
        SetChildAlongAxis(*child, 1, pos, size);
        pos += size + spacing;
    }
}

void VerticalLayoutGroup::Reflect(TypeBuilder<VerticalLayoutGroup>& t) {
    t.Field("spacing", &VerticalLayoutGroup::spacing);
    t.Field("childControlWidth", &VerticalLayoutGroup::childControlWidth);
    t.Field("childControlHeight", &VerticalLayoutGroup::childControlHeight);
    t.Field("childForceExpandWidth", &VerticalLayoutGroup::childForceExpandWidth);
    t.Field("childForceExpandHeight", &VerticalLayoutGroup::childForceExpandHeight);
}

}  // namespace engine
