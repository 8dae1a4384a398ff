#pragma once
// SoundEffects: the game's generated sound effects, one recipe each, written as 16-bit mono WAV
// files named after them (stab.wav, death.wav, ...). No recorded audio is involved.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/sounds/SoundBuffer.h"

namespace sounds {

class SoundEffects {
public:
    /// The effects' names, in writing order: stab, death, alert, vent_jump, coin, confetti, win,
    /// loss.
    static const std::vector<std::string>& Names();
    /// The samples of effect `name`; throws std::invalid_argument for an unknown name.
    static SoundBuffer Make(const std::string& name);
    /// Writes every effect as `<name>.wav` into `folder` (created if missing).
    static void WriteAll(const std::filesystem::path& folder);
};

}  // namespace sounds
