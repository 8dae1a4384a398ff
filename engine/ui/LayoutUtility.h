#pragma once
// LayoutUtility: the size an element asks for, combined over the ILayoutElement components of its
// object (highest priority wins, then the largest value). Without any answer the minimum and
// flexible sizes are 0 and the preferred size is the minimum.

namespace engine {

class RectTransform;

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    /// True when a LayoutElement on the object asks the groups to leave it alone.
    static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace engine
