/*
 * Turns raw samples or a .wav file into a clip whose data is already at the mix rate. LoadWav
 * decodes the file and passes the result to Create, which checks the layout, resamples through
 * ToMixRate and stores the outcome behind a shared pointer to const, so a voice can go on reading
 * it after the clip is gone. The frame count and rate kept beside it are those of the input, and
 * length() is worked out from them.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/WavDecoder.h"
#include "engine/reflect/ContentError.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

namespace {

// Linear interpolation to the mix rate. Good enough for game effects made at 22 to 48 kHz; the
// mixer's own pitch shifting interpolates the same way.
std::vector<float> ToMixRate(std::span<const float> in, int channels, int frequency) {
    const std::int64_t frames = std::int64_t(in.size()) / channels;
    // Empty input must leave here, because frames - 1 below would be negative and index before the
    // data.
    if (frequency == AudioFormat::kSampleRate || frames == 0)
        return std::vector<float>(in.begin(), in.end());
    // Input frames per output frame: 24000 Hz gives 0.5, so 100 frames become 200 and output frame
    // 3 falls at 1.5, halfway between input frames 1 and 2.
    const double ratio = double(frequency) / AudioFormat::kSampleRate;
    // The minimum of 1 keeps a tiny clip playable: one frame at 384000 Hz has ratio 8, and 0.125
    // would round to no frames at all.
    const auto outFrames = std::max<std::int64_t>(1, std::llround(double(frames) / ratio));
    std::vector<float> out(size_t(outFrames * channels));
    for (std::int64_t j = 0; j < outFrames; ++j) {
        const double pos = double(j) * ratio;
        const auto i = std::min<std::int64_t>(std::int64_t(pos), frames - 1);
        // At the last input frame next equals i, so the value is held instead of read past the
        // end.
        const std::int64_t next = std::min<std::int64_t>(i + 1, frames - 1);
        const float frac = float(pos - double(i));
        for (int c = 0; c < channels; ++c) {
            const float a = in[size_t(i * channels + c)];
            const float b = in[size_t(next * channels + c)];
            out[size_t(j * channels + c)] = a + (b - a) * frac;
        }
    }
    return out;
}

}  // namespace

// An empty ClipSamples instead of null lets channels() dereference data_ unchecked on a clip that
// was never filled.
AudioClip::AudioClip() : data_(std::make_shared<ClipSamples>()) {}
AudioClip::~AudioClip() = default;

std::unique_ptr<AudioClip> AudioClip::Create(std::string_view name, std::span<const float> samples,
                                             int channels, int frequency) {
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("AudioClip::Create: " + std::to_string(channels) +
                                    " channels (expected 1 or 2)");
    if (frequency < 1000 || frequency > 384000)
        throw std::invalid_argument("AudioClip::Create: frequency " + std::to_string(frequency) +
                                    " Hz (expected 1000 to 384000)");
    if (samples.size() % size_t(channels) != 0)
        throw std::invalid_argument("AudioClip::Create: " + std::to_string(samples.size()) +
                                    " samples are not whole frames of " + std::to_string(channels) +
                                    " channels");
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(name);
    auto data = std::make_shared<ClipSamples>();
    data->channels = channels;
    data->interleaved = ToMixRate(samples, channels, frequency);
    clip->data_ = std::move(data);
    // Counted before conversion: 88200 stereo floats at 44100 Hz give 44100 here and a length of
    // one second, while the converted data holds 48000 frames.
    clip->samples_ = int(samples.size() / size_t(channels));
    clip->frequency_ = frequency;
    return clip;
}

std::unique_ptr<Asset> AudioClip::LoadWav(const std::filesystem::path& file,
                                          const std::string& assetPath) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(assetPath, "", "cannot be opened");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    DecodedWav wav = WavDecoder::Decode(bytes, assetPath);
    return Create(file.stem().string(), wav.interleaved, wav.channels, wav.sampleRate);
}

float AudioClip::length() const {
    return frequency_ > 0 ? float(double(samples_) / frequency_) : 0.0f;
}

void AudioClip::Reflect(TypeBuilder<AudioClip>& t) {
    t.Property("length", &AudioClip::length);
    t.Property("samples", &AudioClip::samples);
    t.Property("channels", &AudioClip::channels);
    t.Property("frequency", &AudioClip::frequency);
}

}  // namespace engine
