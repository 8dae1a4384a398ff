#pragma once
// Screen: the size of what the game draws into, in pixels, as the window or the headless run sets
// it. Screen positions count from the bottom-left corner, x right and y up (input events from
// sources that count from the top are turned around on their way in).

#include "engine/math/Rect.h"

namespace engine {

enum class ScreenOrientation { Portrait, Landscape };

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    /// The part of the screen not covered by notches and rounded corners (the whole screen on
    /// desktop).
    static Rect safeArea();
    static ScreenOrientation orientation() {
        return height_ >= width_ ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
    }
    static float dpi() { return dpi_; }

    /// Set by the window or the headless set-up (1080 × 1920 until then).
    static void SetSize(int width, int height);
    static void SetSafeArea(const Rect& area);
    static void SetDpi(float dpi) { dpi_ = dpi; }

private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
    static inline float dpi_ = 160;
    static inline bool hasSafeArea_ = false;
    static inline Rect safeArea_{};
};

}  // namespace engine
