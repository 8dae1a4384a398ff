#pragma once
// ILayoutElement: what a component tells the layout about the size its element wants. Values below
// zero mean "no opinion". When several components of one object answer, the one with the highest
// layoutPriority() wins, and among equals the largest value (see LayoutUtility).
//
// The layout asks in two passes, horizontal then vertical, children before parents, so that a
// height may depend on the width the horizontal pass has set (wrapped text).

namespace engine {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

}  // namespace engine
