/*
 * Keeps a flat list of registered animators and updates each once per frame. Every animator stores
 * its own index in that list, so adding twice is harmless and removal needs no search.
 */
#include "engine/anim/AnimationSystem.h"

#include <exception>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace engine {

void AnimationSystem::Add(Animator* animator) {
    if (animator->systemSlot_ >= 0) return;
    animator->systemSlot_ = int(animators_.size());
    animators_.push_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
    const int slot = animator->systemSlot_;
    if (slot < 0 || size_t(slot) >= animators_.size() || animators_[size_t(slot)] != animator)
        return;
    // Swap with the last: order among animators does not matter, and removal stays O(1).
    animators_[size_t(slot)] = animators_.back();
    // Must come before the reset to -1 below, since the removed animator may itself be the last.
    animators_[size_t(slot)]->systemSlot_ = slot;
    animators_.pop_back();
    animator->systemSlot_ = -1;
}

void AnimationSystem::AfterUpdate() {
    Animator::SetAsideRoomOfNewAnimators();
    const float dt = Time::deltaTime();
    // Indexed, so an animator appended during an update does not invalidate the walk.
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        try {
            a->Update(dt);
        } catch (const std::exception& e) {
            Log::Error("Animator on \"{}\" failed: {}", a->gameObject()->path(), e.what());
        }
    }
}

}  // namespace engine
