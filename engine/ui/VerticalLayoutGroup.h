#pragma once
// VerticalLayoutGroup: stacks the children top to bottom with `spacing` between them.
//
// With childControlHeight the group sets each child's height from what it asks for (minimum,
// preferred, then a share of the space left by flexibility, or of all the space with
// childForceExpandHeight); without it the children keep their heights. Widths likewise, across:
// controlled widths fill the inner width (or stay at the preferred width when not forced to
// expand); uncontrolled ones are aligned by childAlignment.

#include "engine/ui/LayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public LayoutGroup {
    ENGINE_TYPE(VerticalLayoutGroup, LayoutGroup)
public:
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = false;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    static void Reflect(TypeBuilder<VerticalLayoutGroup>& t);

private:
    void ChildSizes(RectTransform& child, int axis, bool control, bool expand, float& min,
                    float& preferred, float& flexible) const;
};

}  // namespace engine
