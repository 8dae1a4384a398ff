#pragma once
// SdlRumble: rumbles the first game controller SDL knows, when the process runs SDL (a window);
// headless processes never start SDL for it. Opening the controller subsystem happens on the first
// rumble, so a game that never plays a pattern never touches the device.

namespace SdlRumble {

/// Rumbles for `milliseconds` at `strength` (0..1). Returns false when no controller rumbled.
bool Rumble(float strength, int milliseconds);

}  // namespace SdlRumble
