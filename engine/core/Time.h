#pragma once
// Time: the clock of the frame loop, read by game code. Game time advances by the frame's delta
// time scaled by `timeScale` (0 freezes game time, timed waits and fixed steps); unscaled values
// follow the loop's own clock, which in headless runs is a fixed step per frame so runs are
// deterministic.

namespace engine {

class Time {
public:
    /// Game time at the start of this frame, in seconds.
    static float time() { return float(s_.time); }
    static double timeAsDouble() { return s_.time; }
    /// Game seconds this frame covers; inside FixedUpdate and physics callbacks, the fixed step.
    static float deltaTime() { return s_.inFixedStep ? s_.fixedDeltaTime : s_.deltaTime; }
    static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
    static float unscaledTime() { return float(s_.unscaledTime); }
    static float timeScale() { return s_.timeScale; }
    /// Negative scales are treated as 0.
    static void SetTimeScale(float scale) { s_.timeScale = scale < 0 ? 0 : scale; }
    static float fixedDeltaTime() { return s_.fixedDeltaTime; }
    static void SetFixedDeltaTime(float dt);
    static float fixedTime() { return float(s_.fixedTime); }
    /// The longest game step one frame may take (a long stall does not explode the simulation).
    static float maximumDeltaTime() { return s_.maximumDeltaTime; }
    /// Frames started so far; the first frame is 1, anything before it runs in frame 0.
    static int frameCount() { return s_.frameCount; }
    /// Seconds of the loop's clock since start-up (real seconds in a window, simulated in headless
    /// runs).
    static float realtimeSinceStartup() { return float(s_.realtime); }
    static double realtimeSinceStartupAsDouble() { return s_.realtime; }
    static bool inFixedTimeStep() { return s_.inFixedStep; }

private:
    friend class Engine;
    struct State {
        double time = 0;
        double unscaledTime = 0;
        double fixedTime = 0;
        double realtime = 0;
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float timeScale = 1;
        float fixedDeltaTime = 0.02f;
        float maximumDeltaTime = 1.0f / 3.0f;
        int frameCount = 0;
        bool inFixedStep = false;
    };
    static State s_;
};

}  // namespace engine
