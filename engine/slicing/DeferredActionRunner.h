#pragma once
// DeferredActionRunner: a queue of actions to run later, at a moment its owner chooses. The slicing
// kit gives one to both pieces of a cut (when asked to) and runs it right after the completion
// hook, so code in the hook can leave work for when every piece is in place. Its presence also
// marks an object as a piece made that way.

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class DeferredActionRunner : public Behaviour {
    ENGINE_TYPE(DeferredActionRunner, Behaviour)
public:
    /// Queues `action` for the next RunDeferred.
    void Defer(std::function<void()> action);
    /// Runs the queued actions in order, including those they queue themselves, and empties the
    /// queue. A failing action is logged and the others still run.
    void RunDeferred();
    size_t pendingCount() const { return actions_.size(); }

    static void Reflect(TypeBuilder<DeferredActionRunner>&) {}

private:
    std::vector<std::function<void()>> actions_;
};

}  // namespace engine
