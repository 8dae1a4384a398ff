/*
 * Builds each sound effect from layered tones and noise bursts, and writes the whole set as WAV
 * files. A recipe makes a fresh SoundBuffer, adds its layers at fixed times, normalises the mix
 * and returns it, so amplitudes inside a recipe only set the balance between layers. WriteAll
 * walks Names(), Make looks each name up in the Recipes() table and runs it, and WavWriter stores
 * the result. A new effect therefore needs an entry in both lists.
 */
#include "tools/sounds/SoundEffects.h"

#include <functional>
#include <map>
#include <stdexcept>

#include "tools/sounds/WavWriter.h"

namespace sounds {

namespace {

using Wave = SoundBuffer::Wave;
using Tone = SoundBuffer::Tone;
using Noise = SoundBuffer::Noise;

// Notes used by the jingles (equal temperament, A4 = 440 Hz).
constexpr double kE4 = 329.63, kF4 = 349.23, kFs4 = 369.99, kG4 = 392.00;
constexpr double kC5 = 523.25, kE5 = 659.26, kG5 = 783.99, kB5 = 987.77, kC6 = 1046.50,
                 kE6 = 1318.51;

// A blade: a bright swish of noise, then a short falling thud where it lands.
SoundBuffer Stab() {
    // The third argument seeds the noise generator, so changing it alters both bursts below but
    // not the tone. The layers end by 0.3 s, inside the 0.32 s track.
    SoundBuffer b(0.32, 44100, 11);
    b.AddNoise({.start = 0,
                .duration = 0.14,
                .amplitude = 0.9,
                .attack = 0.03,
                .decay = 25,
                .brightness = 0.9,
                .highPass = true});
    b.AddTone({.start = 0.1,
               .duration = 0.2,
               .startHz = 220,
               .endHz = 70,
               .amplitude = 0.8,
               .wave = Wave::Sine,
               .attack = 0.002,
               .decay = 18});
    // Starts together with the falling tone to give the thud a rough edge. The low brightness
    // smooths the noise, and this burst carries on from the random state the swish left behind.
    b.AddNoise({.start = 0.1,
                .duration = 0.12,
                .amplitude = 0.5,
                .attack = 0.001,
                .decay = 30,
                .brightness = 0.25});
    b.Normalise(0.9);
    return b;
}

// A body falls: a croak sliding down with a wobble, over a low thump.
SoundBuffer Death() {
    SoundBuffer b(0.9, 44100, 23);
    b.AddTone({.start = 0,
               .duration = 0.7,
               .startHz = 320,
               .endHz = 80,
               .amplitude = 0.5,
               .wave = Wave::Saw,
               .attack = 0.01,
               .decay = 3,
               .vibratoHz = 9,
               .vibratoDepth = 0.04});
    // Enters 0.15 s before the croak ends, so the two overlap, and stops exactly at the track's
    // 0.9 s. Moving it later would cut off its tail and its closing fade.
    b.AddTone({.start = 0.55,
               .duration = 0.35,
               .startHz = 90,
               .endHz = 45,
               .amplitude = 0.8,
               .wave = Wave::Sine,
               .attack = 0.003,
               .decay = 9});
    b.AddNoise({.start = 0.55,
                .duration = 0.25,
                .amplitude = 0.4,
                .attack = 0.001,
                .decay = 18,
                .brightness = 0.08});
    b.Normalise(0.85);
    return b;
}

// Spotted: three quick two-tone beeps, hard to miss over the level's own sounds.
SoundBuffer Alert() {
    SoundBuffer b(0.66, 44100, 31);
    for (int i = 0; i < 3; ++i) {
        // Each pair lasts 0.2 s of a 0.22 s step, leaving a 20 ms gap. The last pair starts at
        // 0.44 s and ends at 0.64 s, within the 0.66 s track; more repeats need a longer buffer.
        const double t = i * 0.22;
        b.AddTone({.start = t,
                   .duration = 0.1,
                   .startHz = 880,
                   .endHz = 880,
                   .amplitude = 0.5,
                   .wave = Wave::Square,
                   .attack = 0.004});
        // Begins as the first beep ends, so one tone's fade-out meets the next one's attack. Decay
        // stays at its default of 0, which holds each beep level.
        b.AddTone({.start = t + 0.1,
                   .duration = 0.1,
                   .startHz = 1174.66,
                   .endHz = 1174.66,
                   .amplitude = 0.5,
                   .wave = Wave::Square,
                   .attack = 0.004});
    }
    b.Normalise(0.8);
    return b;
}

// Into the vent and out: a rising whoosh, then the clank of the grate.
SoundBuffer VentJump() {
    SoundBuffer b(0.6, 44100, 47);
    b.AddTone({.start = 0,
               .duration = 0.3,
               .startHz = 140,
               .endHz = 900,
               .amplitude = 0.35,
               .wave = Wave::Triangle,
               .attack = 0.05,
               .decay = 2});
    // The slow 0.12 s attack lets the hiss swell with the rising tone, and it runs 20 ms into the
    // clank so no gap opens between them.
    b.AddNoise({.start = 0,
                .duration = 0.32,
                .amplitude = 0.6,
                .attack = 0.12,
                .decay = 6,
                .brightness = 0.5,
                .highPass = true});
    // Inharmonic partials of a struck metal plate.
    const double partials[] = {310, 587, 893, 1271};
    // The wave is left at its default sine, so each entry adds a single frequency and no harmonics
    // of its own. Each one sags by 2% while it rings, 310 Hz ending at 303.8.
    for (double hz : partials)
        b.AddTone({.start = 0.3,
                   .duration = 0.3,
                   .startHz = hz,
                   .endHz = hz * 0.98,
                   .amplitude = 0.22,
                   .attack = 0.001,
                   .decay = 14});
    b.Normalise(0.85);
    return b;
}

// The classic pick-up: a short B5 leaping to a ringing E6.
SoundBuffer Coin() {
    SoundBuffer b(0.42, 44100, 53);
    b.AddTone({.start = 0,
               .duration = 0.07,
               .startHz = kB5,
               .endHz = kB5,
               .amplitude = 0.5,
               .wave = Wave::Square,
               .attack = 0.002});
    // Starts at the very sample where the short note stops. Its 0.35 s reach exactly to the end of
    // the track, so the closing fade still fits.
    b.AddTone({.start = 0.07,
               .duration = 0.35,
               .startHz = kE6,
               .endHz = kE6,
               .amplitude = 0.5,
               .wave = Wave::Square,
               .attack = 0.002,
               .decay = 9});
    b.Normalise(0.75);
    return b;
}

// A party popper, then sparkles falling: short high blips at seeded random times and pitches.
SoundBuffer Confetti() {
    SoundBuffer b(1.0, 44100, 61);
    b.AddNoise({.start = 0,
                .duration = 0.12,
                .amplitude = 0.9,
                .attack = 0.001,
                .decay = 35,
                .brightness = 0.6});
    b.AddTone({.start = 0,
               .duration = 0.08,
               .startHz = 160,
               .endHz = 60,
               .amplitude = 0.7,
               .attack = 0.001,
               .decay = 30});
    // The sparkles use their own little generator so the pop's noise does not shift them.
    std::uint32_t state = 0x9E3779B9u;
    // Returns a value from 0 up to but not including 1, using the upper 24 bits of the state
    // because the low bits of such a generator repeat quickly. Unsigned overflow is the intended
    // wrap-around.
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24);
    };
    for (int i = 0; i < 18; ++i) {
        // Each blip draws twice, time first and then pitch, so swapping these lines or adding a
        // draw changes the blips that follow. Starts stay below 0.88 s, and with 0.06 s of length
        // each blip ends before the 1 s track does.
        const double start = 0.08 + next() * 0.8;
        const double hz = 2000 + next() * 3000;
        // Later blips are quieter: the amplitude falls from 0.18 at 0.08 s towards 0.06 at 0.88 s.
        b.AddTone({.start = start,
                   .duration = 0.06,
                   .startHz = hz,
                   .endHz = hz * 1.1,
                   .amplitude = 0.18 * (1 - (start - 0.08) / 1.2),
                   .attack = 0.002,
                   .decay = 40});
    }
    b.Normalise(0.85);
    return b;
}

// Level won: a rising C major arpeggio ending on a held, shimmering top C.
SoundBuffer Win() {
    SoundBuffer b(1.3, 44100, 71);
    const double notes[] = {kC5, kE5, kG5};
    // Notes start 0.12 s apart but last 0.14 s, so each overlaps the next by 20 ms, the third one
    // running into the final chord at 0.36 s.
    for (int i = 0; i < 3; ++i)
        b.AddTone({.start = i * 0.12,
                   .duration = 0.14,
                   .startHz = notes[i],
                   .endHz = notes[i],
                   .amplitude = 0.45,
                   .wave = Wave::Triangle,
                   .attack = 0.005,
                   .decay = 4});
    b.AddTone({.start = 0.36,
               .duration = 0.94,
               .startHz = kC6,
               .endHz = kC6,
               .amplitude = 0.5,
               .wave = Wave::Triangle,
               .attack = 0.01,
               .decay = 2.5,
               .vibratoHz = 6,
               .vibratoDepth = 0.006});
    // A steady G5 at half the amplitude supports the top C. Only the C has vibrato, about 6 Hz
    // either way.
    b.AddTone({.start = 0.36,
               .duration = 0.94,
               .startHz = kG5,
               .endHz = kG5,
               .amplitude = 0.25,
               .wave = Wave::Triangle,
               .attack = 0.01,
               .decay = 2.5});
    b.Normalise(0.8);
    return b;
}

// Level lost: four notes stepping down by semitones, the last one drooping and wobbling.
SoundBuffer Loss() {
    SoundBuffer b(1.45, 44100, 83);
    const double notes[] = {kG4, kFs4, kF4};
    // Here the 0.24 s notes are shorter than their 0.25 s step, so a 10 ms gap separates them.
    for (int i = 0; i < 3; ++i)
        b.AddTone({.start = i * 0.25,
                   .duration = 0.24,
                   .startHz = notes[i],
                   .endHz = notes[i],
                   .amplitude = 0.45,
                   .wave = Wave::Saw,
                   .attack = 0.01,
                   .decay = 1.5});
    // Glides from 329.63 to about 309.9 Hz, roughly one more semitone down, and fills the track to
    // its end at 1.45 s.
    b.AddTone({.start = 0.75,
               .duration = 0.7,
               .startHz = kE4,
               .endHz = kE4 * 0.94,
               .amplitude = 0.45,
               .wave = Wave::Saw,
               .attack = 0.01,
               .decay = 2,
               .vibratoHz = 5,
               .vibratoDepth = 0.02});
    b.Normalise(0.8);
    return b;
}

// Built on the first call and then shared. The map sorts its keys, so the writing order comes from
// Names() instead.
const std::map<std::string, std::function<SoundBuffer()>>& Recipes() {
    static const std::map<std::string, std::function<SoundBuffer()>> recipes = {
        {"stab", Stab}, {"death", Death},       {"alert", Alert}, {"vent_jump", VentJump},
        {"coin", Coin}, {"confetti", Confetti}, {"win", Win},     {"loss", Loss}};
    return recipes;
}

}  // namespace

const std::vector<std::string>& SoundEffects::Names() {
    static const std::vector<std::string> names = {"stab", "death",    "alert", "vent_jump",
                                                   "coin", "confetti", "win",   "loss"};
    return names;
}

SoundBuffer SoundEffects::Make(const std::string& name) {
    auto it = Recipes().find(name);
    if (it == Recipes().end())
        throw std::invalid_argument("no sound effect named \"" + name + "\"");
    return it->second();
}

void SoundEffects::WriteAll(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    for (const std::string& name : Names()) {
        // The span from samples() points into this buffer, so it has to stay alive until Write
        // returns. An exception stops the loop and leaves the files already written in place.
        SoundBuffer sound = Make(name);
        WavWriter::Write(folder / (name + ".wav"), sound.samples(), sound.sampleRate());
    }
}

}  // namespace sounds
