#include "engine/vcam/OrbitalAxis.h"

#include <cmath>

namespace engine {

void OrbitalAxis::Step(float dt) {
    value += inputValue * maxSpeed * dt;
    ApplyRange();
}

void OrbitalAxis::ApplyRange() {
    if (!(maxValue > minValue)) {
        // An empty or inverted range pins the axis rather than letting it run away.
        value = minValue;
        return;
    }
    if (!wrap) {
        value = value < minValue ? minValue : (value > maxValue ? maxValue : value);
        return;
    }
    const float range = maxValue - minValue;
    if (value > maxValue || value < minValue) {
        // fmod keeps large jumps (a long frame, a big input) exact instead of looping.
        float offset = std::fmod(value - minValue, range);
        if (offset < 0) offset += range;
        value = minValue + offset;
    }
}

}  // namespace engine
