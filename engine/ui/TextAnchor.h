#pragma once
// TextAnchor: a point of a rectangle on a 3 x 3 grid — text alignment and the alignment of a
// layout group's children.

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

/// 0, 0.5 or 1: left to right (horizontal) / top to bottom (vertical) of the anchor.
inline float AnchorFraction(TextAnchor a, int axis) {
    const int i = int(a);
    return axis == 0 ? float(i % 3) * 0.5f : float(i / 3) * 0.5f;
}

}  // namespace engine
