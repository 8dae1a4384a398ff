#pragma once
// SoundBuffer: a mono float track that the sound effects are drawn into — tones with pitch sweeps,
// vibrato and an attack/decay envelope, and filtered noise bursts. Everything is computed in a
// fixed order from fixed numbers and one seeded noise generator, so a recipe makes the same
// samples on every run (the committed WAV files are compared with a fresh run byte for byte).

#include <cstdint>
#include <span>
#include <vector>

namespace sounds {

class SoundBuffer {
public:
    enum class Wave { Sine, Square, Triangle, Saw };

    struct Tone {
        double start = 0;     // seconds
        double duration = 0;  // seconds
        double startHz = 440;
        double endHz = 440;  // exponential sweep from startHz
        double amplitude = 0.5;
        Wave wave = Wave::Sine;
        double attack = 0.005;  // seconds of linear rise
        double decay = 0;       // exponential decay rate per second after the attack
        double vibratoHz = 0;
        double vibratoDepth = 0;  // fraction of the frequency
    };

    struct Noise {
        double start = 0;
        double duration = 0;
        double amplitude = 0.5;
        double attack = 0.002;
        double decay = 10;
        /// 0..1: one-pole low-pass coefficient (1 is white noise, small is a rumble).
        double brightness = 1;
        /// Removes the low end (first difference mixed in), for hisses and swishes.
        bool highPass = false;
    };

    explicit SoundBuffer(double seconds, int sampleRate = 44100, std::uint32_t seed = 1);

    void AddTone(const Tone& tone);
    void AddNoise(const Noise& noise);
    /// Scales so the loudest sample is `peak`.
    void Normalise(double peak);

    std::span<const float> samples() const { return samples_; }
    int sampleRate() const { return rate_; }

private:
    double NextNoise();
    double Envelope(double t, double duration, double attack, double decay) const;

    std::vector<float> samples_;
    int rate_;
    std::uint32_t noise_;
};

}  // namespace sounds
