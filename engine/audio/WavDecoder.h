#pragma once
// WavDecoder: reads RIFF/WAVE files as the content pipeline ships them — PCM 16-bit or IEEE float
// 32-bit, mono or stereo, any rate from 8 kHz to 192 kHz, in the plain or the extensible format
// header. Unknown chunks (LIST, cue, fact...) are skipped. Anything else is a broken content file:
// a ContentError naming the file and what is wrong with it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct DecodedWav {
    int channels = 0;
    int sampleRate = 0;
    /// Interleaved samples in -1..1.
    std::vector<float> interleaved;
};

class WavDecoder {
public:
    /// Decodes `bytes`; `file` names the file in errors.
    static DecodedWav Decode(std::span<const std::uint8_t> bytes, const std::string& file);
};

}  // namespace engine
