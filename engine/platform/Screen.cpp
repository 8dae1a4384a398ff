/*
 * Keeps the drawing size at least 1 by 1 and answers the whole screen until a safe area is set.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

namespace engine {

Rect Screen::safeArea() {
    return hasSafeArea_ ? safeArea_ : Rect(0, 0, float(width_), float(height_));
}

void Screen::SetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void Screen::SetSafeArea(const Rect& area) {
    safeArea_ = area;
    hasSafeArea_ = true;
}

}  // namespace engine
