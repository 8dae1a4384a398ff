#pragma once
// AnimationSystem: evaluates every enabled Animator on an active object once per frame, in the
// frame's after-update phase (after per-frame updates and routines, with navigation agents, before
// the after-update calls), by the frame's game time. Animators add themselves when enabled; the
// system is created by the first one.
//
// A failing Animator is logged and skipped; the others still run.

#include <cstddef>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Animator;

class AnimationSystem : public EngineSystem {
public:
    /// After navigation agents (order 0), which move the characters the clips then pose.
    int order() const override { return 10; }
    void AfterUpdate() override;

    void Add(Animator* animator);
    void Remove(Animator* animator);
    size_t count() const { return animators_.size(); }

private:
    std::vector<Animator*> animators_;
};

}  // namespace engine
