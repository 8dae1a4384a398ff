#pragma once
// Shared set-up of the audio tests: an engine on the null device (60 frames a second, so each
// frame mixes exactly 800 samples at 48 kHz), the audio module registered, and clips made from
// plain signals whose mixed values are easy to predict.

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace engine::audiotest {

class AudioEngine {
public:
    explicit AudioEngine(std::filesystem::path contentDir = ".")
        : engine_({.contentDir = std::move(contentDir)}) {
        Log::SetEcho(false);
        RegisterAudioModule();
        AudioListener::SetVolume(1);
        AudioListener::SetPause(false);
    }
    ~AudioEngine() {
        AudioListener::SetVolume(1);
        AudioListener::SetPause(false);
    }

    Engine& engine() { return engine_; }

    /// A clip handed to the asset database (which keeps it alive for the engine's life).
    AudioClip* Clip(const std::string& name, const std::vector<float>& samples, int channels = 1,
                    int frequency = 48000) {
        auto clip = AudioClip::Create(name, samples, channels, frequency);
        return static_cast<AudioClip*>(engine_.assets().Add("test/" + name, std::move(clip)));
    }
    AudioClip* Constant(const std::string& name, float value, int frames) {
        return Clip(name, std::vector<float>(size_t(frames), value));
    }
    AudioClip* Sine(const std::string& name, double hz, int frames, float amplitude = 1) {
        std::vector<float> s(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i)
            s[size_t(i)] = amplitude * float(std::sin(2 * std::numbers::pi * hz * i / 48000.0));
        return Clip(name, s);
    }

    /// The last `count` mixed samples of `channel`.
    std::vector<float> Output(size_t count, int channel = 0) {
        std::vector<float> out(count);
        AudioListener::GetOutputData(out, channel);
        return out;
    }

private:
    Engine engine_;
};

}  // namespace engine::audiotest
