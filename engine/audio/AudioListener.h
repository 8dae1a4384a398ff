#pragma once
// AudioListener: the ears of the scene, put on the main camera. Its statics act on everything the
// engine plays: the overall volume, a global pause, and analysis of the mixed output (what the
// performance overlay's audio meter reads).
//
// The analysis reads the output history of the current engine's mixer: in headless runs the null
// device fills it with exactly the samples each frame covers, so readings are deterministic.
// Without an engine (or before any audio was set up) both calls fill their span with zeros.

#include <span>

#include "engine/audio/FFTWindow.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
    ENGINE_TYPE(AudioListener, Behaviour)
public:
    /// Overall gain of the mixed output, 0..1 (process-wide; 1 at start).
    static float volume();
    static void SetVolume(float volume);
    /// While true every source holds where it is and the output is silence (process-wide).
    static bool pause();
    static void SetPause(bool paused);

    /// The last samples.size() mixed output samples of `channel` (0 left, 1 right), oldest first;
    /// at most 16384. Throws std::invalid_argument for another channel or a longer span.
    static void GetOutputData(std::span<float> samples, int channel);
    /// spectrum.size() bins (a power of two from 64 to 8192) of the magnitude spectrum of the last
    /// 2 × spectrum.size() output samples of `channel`, lowest frequency first: bin k is centred on
    /// k × 24000 / spectrum.size() Hz. Magnitudes are normalised by the window's weight sum, so a
    /// full-scale sine centred on a bin reads 0.5 there. Throws std::invalid_argument for a bad
    /// size, channel or window. No allocation after the first call with a size.
    static void GetSpectrumData(std::span<float> spectrum, int channel, FFTWindow window);

    static void Reflect(TypeBuilder<AudioListener>& t);
};

}  // namespace engine
