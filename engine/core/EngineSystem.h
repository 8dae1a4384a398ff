#pragma once
// EngineSystem: a subsystem that takes part in the frame loop (physics, navigation, animation,
// input, rendering, audio). Systems live in upper layers; the core only knows this interface. Each
// phase is called on every system in ascending `order`, then registration order.

namespace engine {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    /// Ordering among systems within a phase (lower first).
    virtual int order() const { return 0; }

    /// One fixed step of `dt` seconds, after the behaviours' FixedUpdate calls.
    virtual void FixedStep(float /*dt*/) {}
    /// Input and UI events, before the first-frame and per-frame calls.
    virtual void BeforeUpdate() {}
    /// After per-frame updates and routines, before the after-update calls (agents, animators).
    virtual void AfterUpdate() {}
    /// Drawing the frame.
    virtual void Render() {}
    /// After end-of-frame routines, before deferred destruction.
    virtual void EndOfFrame() {}
};

}  // namespace engine
