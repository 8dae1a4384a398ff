/*
 * Answers size queries by scanning an object's active layout components, with axis 0 for width and
 * any other value for height. The three size getters differ only in the value they have Combined
 * read.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Preferred widths of 120 at priority 0 and 80 at priority 1 give 80; another 90 at priority 1
// gives 90. The fallback is returned only when no component answers, as it never competes with an
// answer.
float Combined(const RectTransform& rect, float (*read)(const ILayoutElement&), float fallback) {
    float best = fallback;
    int bestPriority = -1000000;
    for (const auto& c : rect.gameObject()->components()) {
        auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (!e || !c->isActiveAndEnabled()) continue;
        const float v = read(*e);
        // A negative value means no opinion, so it must not claim the priority either.
        if (v < 0) continue;
        const int p = e->layoutPriority();
        if (p > bestPriority) {
            bestPriority = p;
            best = v;
        } else if (p == bestPriority) {
            best = std::max(best, v);
        }
    }
    return best;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Combined(
                           rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                     : Combined(
                           rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const float min = GetMinSize(rect, axis);
    const float preferred =
        axis == 0 ? Combined(
                        rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0)
                  : Combined(
                        rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0);
    // The preferred size never drops below the minimum: a minimum of 50 and a preferred 30 give
    // 50.
    return std::max(min, preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Combined(
                           rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                     : Combined(
                           rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    const auto* e = rect.gameObject()->GetComponent<LayoutElement>();
    return e && e->isActiveAndEnabled() && e->ignoreLayout;
}

}  // namespace engine
