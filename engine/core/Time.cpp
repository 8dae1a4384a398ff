#include "engine/core/Time.h"

namespace engine {

Time::State Time::s_;

void Time::SetFixedDeltaTime(float dt) {
    // A zero or negative step would make the fixed-step loop spin forever.
    s_.fixedDeltaTime = dt > 0.0001f ? dt : 0.0001f;
}

}  // namespace engine
