#include "engine/slicing/DeferredActionRunner.h"

#include <exception>

#include "engine/platform/Log.h"

namespace engine {

void DeferredActionRunner::Defer(std::function<void()> action) {
    if (action) actions_.push_back(std::move(action));
}

void DeferredActionRunner::RunDeferred() {
    // Index-based: an action may queue more, which run in the same pass.
    for (size_t i = 0; i < actions_.size(); ++i) {
        std::function<void()> action = std::move(actions_[i]);
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error("a deferred action of \"{}\" failed: {}", objectName(), e.what());
        }
    }
    actions_.clear();
}

}  // namespace engine
