#pragma once
// FlowLayoutGroup: places the children left to right and wraps them into rows, like words in a
// paragraph. Each child keeps its own size (or takes its preferred size with
// childControlWidth/childControlHeight); rows are `spacing.x` apart inside, `spacing.y` apart from
// each other, and each row is as tall as its tallest child. A child wider than the inner width
// gets a row of its own. The group asks for the height its rows need at its current width, so a
// size fitter or an enclosing vertical group can make room for every row.

#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

class FlowLayoutGroup : public LayoutGroup {
    ENGINE_TYPE(FlowLayoutGroup, LayoutGroup)
public:
    Vector2 spacing{0, 0};
    bool childControlWidth = false;
    bool childControlHeight = false;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    void SetTopPadding(int top);

    static void Reflect(TypeBuilder<FlowLayoutGroup>& t);

private:
    Vector2 ChildSize(RectTransform& child) const;
    /// Lays the rows out at the current width; places the children when `place` is set. Returns
    /// the height used, padding included.
    float Flow(bool place);
};

}  // namespace engine
