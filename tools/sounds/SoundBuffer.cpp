/*
 * Mixes synthesised tones and noise bursts into a track whose length is fixed at construction. The
 * track starts silent, AddTone and AddNoise add onto whatever is already there and drop anything
 * past the end, and Normalise sets the final level, so it belongs after the last layer. Noise
 * bursts share one running generator, so inserting, reordering or lengthening one changes the
 * random values of those after it.
 */
#include "tools/sounds/SoundBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sounds {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Every sound ends with a short fade, so a tone cut at its end never clicks.
constexpr double kFadeOut = 0.004;

// Band-limited shapes from a few harmonics: sharp enough to be recognisable, soft enough not to
// alias at 44.1 kHz for the pitches used here.
double Shape(SoundBuffer::Wave wave, double phase) {
    switch (wave) {
        case SoundBuffer::Wave::Sine:
            return std::sin(phase);
        case SoundBuffer::Wave::Square: {
            double v = 0;
            for (int n = 1; n <= 9; n += 2) v += std::sin(n * phase) / n;
            return v * 4 / std::numbers::pi * 0.9;
        }
        case SoundBuffer::Wave::Triangle: {
            double v = 0, sign = 1;
            for (int n = 1; n <= 9; n += 2, sign = -sign) v += sign * std::sin(n * phase) / (n * n);
            return v * 8 / (std::numbers::pi * std::numbers::pi);
        }
        case SoundBuffer::Wave::Saw: {
            double v = 0;
            for (int n = 1; n <= 8; ++n) v += std::sin(n * phase) / n;
            return v * 2 / std::numbers::pi * 0.9;
        }
    }
    return 0;
}

}  // namespace

// A zero seed becomes 1 because xorshift would stay at zero forever.
SoundBuffer::SoundBuffer(double seconds, int sampleRate, std::uint32_t seed)
    : samples_(size_t(std::lround(seconds * sampleRate)), 0.0f),
      rate_(sampleRate),
      noise_(seed ? seed : 1) {}

double SoundBuffer::NextNoise() {
    // xorshift32: tiny, and the same on every platform (unlike the standard distributions).
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return double(noise_) / 2147483648.0 - 1.0;
}

double SoundBuffer::Envelope(double t, double duration, double attack, double decay) const {
    double e = attack > 0 && t < attack ? t / attack : std::exp(-(t - attack) * decay);
    // The fade multiplies the attack or decay level: 1 ms before the end, a quarter of it is left.
    if (duration - t < kFadeOut) e *= std::max(0.0, (duration - t) / kFadeOut);
    return e;
}

void SoundBuffer::AddTone(const Tone& tone) {
    const auto first = size_t(std::lround(tone.start * rate_));
    const auto count = size_t(std::lround(tone.duration * rate_));
    double phase = 0;
    for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        const double t = double(i) / rate_;
        const double progress = tone.duration > 0 ? t / tone.duration : 0;
        // Equal times give equal pitch ratios, so a sweep from 220 to 70 Hz passes about 124 Hz
        // halfway, not 145. Both frequencies must be above zero.
        double hz = tone.startHz * std::pow(tone.endHz / tone.startHz, progress);
        if (tone.vibratoDepth > 0)
            hz *= 1 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
        // Summing the phase step by step keeps the wave continuous while the pitch moves.
        phase += kTwoPi * hz / rate_;
        const double v = tone.amplitude * Envelope(t, tone.duration, tone.attack, tone.decay) *
                         Shape(tone.wave, phase);
        samples_[first + i] += float(v);
    }
}

void SoundBuffer::AddNoise(const Noise& noise) {
    const auto first = size_t(std::lround(noise.start * rate_));
    const auto count = size_t(std::lround(noise.duration * rate_));
    double low = 0, previous = 0;
    for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        const double t = double(i) / rate_;
        // Moves `low` part of the way to a new random value: a quarter of the gap at brightness
        // 0.25, all of it at 1.
        low += noise.brightness * (NextNoise() - low);
        double v = low;
        if (noise.highPass) {
            v = low - previous;
            previous = low;
        }
        samples_[first + i] +=
            float(noise.amplitude * Envelope(t, noise.duration, noise.attack, noise.decay) * v);
    }
}

void SoundBuffer::Normalise(double peak) {
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::abs(s));
    // A silent track is left alone, which also avoids dividing by zero.
    if (loudest <= 0) return;
    const float scale = float(peak / loudest);
    for (float& s : samples_) s *= scale;
}

}  // namespace sounds
