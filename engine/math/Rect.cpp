/*
 * Edits a rectangle stored as a corner plus a size, and tests points and other rectangles against
 * edges derived from them.
 */
#include "engine/math/Rect.h"

namespace engine {

void Rect::SetXMin(float value) {
    // Read before x changes, since xMax() is x + width: x 2, width 5, moved to 4 gives width 3.
    const float oldMax = xMax();
    x = value;
    width = oldMax - x;
}

void Rect::SetYMin(float value) {
    const float oldMax = yMax();
    y = value;
    height = oldMax - y;
}

void Rect::SetMin(const Vector2& value) {
    SetXMin(value.x);
    SetYMin(value.y);
}

void Rect::SetMax(const Vector2& value) {
    SetXMax(value.x);
    SetYMax(value.y);
}

void Rect::SetPosition(const Vector2& value) {
    x = value.x;
    y = value.y;
}

void Rect::SetCenter(const Vector2& value) {
    x = value.x - width / 2.0f;
    y = value.y - height / 2.0f;
}

void Rect::SetSize(const Vector2& value) {
    width = value.x;
    height = value.y;
}

bool Rect::Contains(const Vector2& point) const {
    // A negative width or height leaves no point inside.
    return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
}

bool Rect::Overlaps(const Rect& other) const {
    return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
           other.yMin() < yMax();
}

}  // namespace engine
