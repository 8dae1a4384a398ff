#pragma once
// The one output format of the engine's audio: everything is mixed as interleaved float32 stereo
// at 48 kHz, whatever the device. Clips are brought to this rate when they are made, so the mixer
// never resamples for rate (only for pitch).

namespace engine {

struct AudioFormat {
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
};

}  // namespace engine
