#pragma once
// NullAudioDevice: the device of headless runs and tests. It plays nothing, but it mixes: each
// frame it produces exactly the samples that the frame's unscaled time covers (counted from the
// start, so rounding never drifts), which makes the listener's output and spectrum deterministic
// under a fixed time step.

#include <cstdint>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class AudioMixer;

class NullAudioDevice : public AudioDevice {
public:
    explicit NullAudioDevice(AudioMixer& mixer);

    std::string_view name() const override { return "null"; }
    void Pump(double unscaledSeconds) override;

    /// Frames produced so far.
    std::int64_t framesProduced() const { return produced_; }

private:
    AudioMixer& mixer_;
    double seconds_ = 0;
    std::int64_t produced_ = 0;
    std::vector<float> scratch_;  // one block, reused
};

}  // namespace engine
