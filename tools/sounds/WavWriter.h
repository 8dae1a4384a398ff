#pragma once
// WavWriter: 16-bit PCM mono RIFF/WAVE files, the format the game ships its sounds in (the engine
// reads it directly and converts the rate when it loads).

#include <filesystem>
#include <span>
#include <string>

namespace sounds {

class WavWriter {
public:
    /// The bytes of a WAV file holding `samples` (clamped to -1..1, rounded to 16 bits).
    static std::string Encode(std::span<const float> samples, int sampleRate);
    /// Writes Encode's bytes to `file`; throws std::runtime_error when it cannot.
    static void Write(const std::filesystem::path& file, std::span<const float> samples,
                      int sampleRate);
};

}  // namespace sounds
