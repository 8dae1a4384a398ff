#pragma once
// AudioClip: a sound, loaded from a .wav file under content/ or made in code from samples. Its
// data is converted once, when the clip is made, to the mix rate (48 kHz, linear interpolation),
// so playing it costs no resampling; `frequency()` and `samples()` still describe the clip as
// it was given.
//
//     auto* stab = engine::Resources::Load<engine::AudioClip>("sounds/stab");   // from a file
//     auto beep = engine::AudioClip::Create("beep", samples, 1, 22050);         // from code

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Asset.h"

namespace engine {

class AudioClip : public Asset {
    ENGINE_TYPE(AudioClip, Asset)
public:
    AudioClip();
    ~AudioClip() override;

    /// A clip from interleaved samples (-1..1) with `channels` 1 or 2 at `frequency` Hz (1000 to
    /// 384000). Throws std::invalid_argument for other channel counts or rates, or when the sample
    /// count is not a multiple of the channel count.
    static std::unique_ptr<AudioClip> Create(std::string_view name, std::span<const float> samples,
                                             int channels, int frequency);

    /// The ".wav" loader of the asset database: throws ContentError naming `assetPath`.
    static std::unique_ptr<Asset> LoadWav(const std::filesystem::path& file,
                                          const std::string& assetPath);

    /// Seconds.
    float length() const;
    /// Sample frames at `frequency()` (one sample per channel each).
    int samples() const { return samples_; }
    int channels() const { return data_->channels; }
    /// The sample rate the clip was made with, in Hz.
    int frequency() const { return frequency_; }

    /// The data at the mix rate, shared with the voices that play it.
    const std::shared_ptr<const ClipSamples>& data() const { return data_; }

    static void Reflect(TypeBuilder<AudioClip>& t);

private:
    std::shared_ptr<const ClipSamples> data_;
    int samples_ = 0;
    int frequency_ = 0;
};

}  // namespace engine
