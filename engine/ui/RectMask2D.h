#pragma once
// RectMask2D: clips what its children draw, and where they can be hit, to its own rectangle
// (nested masks clip to the intersection). The viewport of a scroll view carries one. Clipping is
// exact for rectangles aligned with the canvas; a rotated element is hidden only when it lies
// wholly outside.

#include "engine/core/Behaviour.h"

namespace engine {

class RectMask2D : public Behaviour {
    ENGINE_TYPE(RectMask2D, Behaviour)
public:
    static void Reflect(TypeBuilder<RectMask2D>&) {}
};

}  // namespace engine
