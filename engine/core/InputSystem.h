#pragma once
// InputSystem: the frame's input phase. First of the systems in BeforeUpdate, it queues what an
// input timeline has due, starts the input frame (Input::BeginFrame) and hands focus changes to the
// behaviours. Every engine has one.

#include <optional>

#include "engine/core/EngineSystem.h"
#include "engine/core/InputTimeline.h"

namespace engine {

class InputSystem : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;

    int order() const override { return -1000; }
    void BeforeUpdate() override;

    /// Plays a timeline from now on (replacing any earlier one).
    void SetTimeline(InputTimeline timeline) { timeline_ = std::move(timeline); }

private:
    std::optional<InputTimeline> timeline_;
};

}  // namespace engine
