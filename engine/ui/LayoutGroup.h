#pragma once
// LayoutGroup: the base of components that place their children — padding inside the own
// rectangle, the alignment of the children as a block, and the sizes the group itself asks for
// (so groups nest and size fitters can fit them). Children that are inactive, have no
// RectTransform or ignore layout are left alone.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
    ENGINE_TYPE(LayoutGroup, Behaviour)
public:
    const RectOffset& padding() const { return padding_; }
    void SetPadding(const RectOffset& p);
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a);

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return total_[0][0]; }
    float preferredWidth() const override { return total_[0][1]; }
    float flexibleWidth() const override { return total_[0][2]; }
    float minHeight() const override { return total_[1][0]; }
    float preferredHeight() const override { return total_[1][1]; }
    float flexibleHeight() const override { return total_[1][2]; }

    /// The children the group places, as of the last horizontal input pass.
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

    static void Reflect(TypeBuilder<LayoutGroup>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void SetDirty();
    RectTransform* rectTransform() const;
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    /// Where a block of `requiredSpace` starts along `axis` (from the left or the top edge).
    float GetStartOffset(int axis, float requiredSpace) const;
    /// Positions `child` `pos` from the left (axis 0) or top (axis 1) edge with `size`.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    /// Positions without changing the size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    std::vector<RectTransform*> rectChildren_;
    float total_[2][3] = {{0, 0, 0}, {0, 0, 0}};
};

}  // namespace engine
