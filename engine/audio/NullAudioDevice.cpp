#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

namespace {

// Long frames are mixed in blocks so the scratch buffer has a fixed size.
constexpr int kBlockFrames = 1024;

}  // namespace

NullAudioDevice::NullAudioDevice(AudioMixer& mixer)
    : mixer_(mixer), scratch_(size_t(kBlockFrames) * AudioFormat::kChannels) {}

void NullAudioDevice::Pump(double unscaledSeconds) {
    if (unscaledSeconds <= 0) return;
    seconds_ += unscaledSeconds;
    const auto target = std::int64_t(std::llround(seconds_ * AudioFormat::kSampleRate));
    while (produced_ < target) {
        const int frames = int(std::min<std::int64_t>(kBlockFrames, target - produced_));
        // The output goes nowhere: silence needs no writing out.
        if (mixer_.audible())
            mixer_.Mix(scratch_, frames);
        else
            mixer_.Advance(frames);
        produced_ += frames;
    }
}

}  // namespace engine
