#pragma once
// SdlInputEvents: turns a window's SDL events into the engine's input queue — the mouse as pointer
// 0, fingers as pointers 1 and up, keys, typed text and focus — with positions counted from the
// bottom-left corner of the drawable area, as Screen and Input count them.

union SDL_Event;

namespace engine {

/// Queues the input an SDL event carries; other events are ignored. `drawableWidth/Height` map
/// window coordinates (and normalised touch coordinates) onto the drawable's pixels.
void EnqueueSdlInput(const SDL_Event& event, int windowWidth, int windowHeight, int drawableWidth,
                     int drawableHeight);

}  // namespace engine
