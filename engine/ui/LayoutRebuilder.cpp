/*
 * Collects layout roots that need work and lays out each subtree in four recursive walks.
 * MarkLayoutForRebuild fills pending_, RebuildPending empties it through running_, and the static
 * flag rebuilding_ blocks new marks during a pass.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

bool HasLayoutGroup(const GameObject& go) {
    const auto* g = go.GetComponent<LayoutGroup>();
    return g && g->isActiveAndEnabled();
}

bool HasController(const GameObject& go) {
    for (const auto& c : go.components())
        if (dynamic_cast<const ILayoutController*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (rebuilding_ || !rect || !rect->gameObject()) return;
    RectTransform* root = rect;
    // The climb stops at the first parent without an active group, since only groups pass a
    // child's size change upwards.
    for (RectTransform* p = rect->parentRectTransform(); p && HasLayoutGroup(*p->gameObject());
         p = p->parentRectTransform())
        root = p;
    // With no active controller on the root, nothing there would place or size anything.
    if (!HasController(*root->gameObject())) return;
    // One entry per root is enough, however many of its descendants change.
    for (const Ref<RectTransform>& r : pending_)
        if (r.get() == root) return;
    pending_.push_back(root);
}

void LayoutRebuilder::RebuildPending() {
    if (pending_.empty() || rebuilding_) return;
    // Swapped out so that the list can take new marks made by code a rebuild calls.
    running_.swap(pending_);
    for (const Ref<RectTransform>& r : running_)
        if (RectTransform* rect = r.get()) ForceRebuildLayoutImmediate(rect);
    running_.clear();
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root || !root->gameObject() || !root->gameObject()->activeInHierarchy()) return;
    // A nested call must leave the flag set, because the outer pass is still running.
    const bool outer = !rebuilding_;
    rebuilding_ = true;
    CalculateInput(*root, 0);
    SetLayout(*root, 0);
    // Vertical input waits for the final widths, as a height may depend on them, for example with
    // wrapped text.
    CalculateInput(*root, 1);
    SetLayout(*root, 1);
    if (outer) rebuilding_ = false;
}

void LayoutRebuilder::CalculateInput(RectTransform& rect, int axis) {
    GameObject* go = rect.gameObject();
    if (!go->activeInHierarchy()) return;
    // Children come first, so a group can sum up sizes its children have already worked out.
    for (Transform* child : rect.transform()->children())
        if (auto* rt = child->gameObject()->GetComponent<RectTransform>())
            CalculateInput(*rt, axis);
    for (const auto& c : go->components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e || !c->isActiveAndEnabled()) continue;
        if (axis == 0)
            e->CalculateLayoutInputHorizontal();
        else
            e->CalculateLayoutInputVertical();
    }
}

void LayoutRebuilder::SetLayout(RectTransform& rect, int axis) {
    GameObject* go = rect.gameObject();
    if (!go->activeInHierarchy()) return;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : go->components()) {
            auto* l = dynamic_cast<ILayoutController*>(c.get());
            // Pass 0 runs the controllers that size their own rectangle, pass 1 the rest, so
            // groups place children in a rectangle of final size.
            if (!l || !c->isActiveAndEnabled() || l->selfController() != (pass == 0)) continue;
            if (axis == 0)
                l->SetLayoutHorizontal();
            else
                l->SetLayoutVertical();
        }
    }
    for (Transform* child : rect.transform()->children())
        if (auto* rt = child->gameObject()->GetComponent<RectTransform>()) SetLayout(*rt, axis);
}

}  // namespace engine
