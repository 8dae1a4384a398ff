#pragma once
// LayoutRebuilder: runs the layout of a subtree — layout groups placing their children and size
// fitters sizing their own rectangles.
//
// Changes that affect a layout (a child added, activated or resized, a text changed) mark the
// layout root above them; the UI system rebuilds the marked roots once per frame, before events
// are handled and again before drawing. Code that needs the result at once (a rectangle's size
// right after adding rows) calls ForceRebuildLayoutImmediate.
//
// A pass: every element's horizontal input (children first), every controller's horizontal
// placement (parents first), then the same vertically.

#include <vector>

#include "engine/reflect/Ref.h"

namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    /// Marks the layout root above `rect` (the highest ancestor reached through layout groups)
    /// for the next rebuild. Ignored while a rebuild runs (controllers setting rectangles would
    /// otherwise mark themselves again).
    static void MarkLayoutForRebuild(RectTransform* rect);
    /// Rebuilds every marked root (the UI system, once per phase).
    static void RebuildPending();
    static bool isRebuilding() { return rebuilding_; }
    static bool hasPending() { return !pending_.empty(); }

private:
    static void CalculateInput(RectTransform& rect, int axis);
    static void SetLayout(RectTransform& rect, int axis);

    static inline std::vector<Ref<RectTransform>> pending_;
    static inline std::vector<Ref<RectTransform>> running_;
    static inline bool rebuilding_ = false;
};

}  // namespace engine
