#pragma once
// Easing: the usual easing curves (Robert Penner's set), mapping a tween's time fraction t in [0,
// 1] to its value fraction. Every curve starts at 0 and ends at 1; Back and Elastic overshoot in
// between.

#include <cstdint>

namespace engine {

enum class Ease : std::int32_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Easing {
public:
    /// The curve at `t`, clamped to [0, 1] first.
    static float Evaluate(Ease ease, float t);
};

}  // namespace engine
