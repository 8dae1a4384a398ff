#pragma once
// AudioSystem: the engine's audio — one mixer, one output device, and the sources that feed it.
// The main thread owns the sources; the mixer is reached only through this system, which takes the
// device's lock for each access, so the SDL device can mix on its audio thread while game code
// plays and stops sounds.
//
// Runs headless by default: the null device mixes each frame's worth of samples in the EndOfFrame
// phase, after every source has been told what to do that frame. OpenSdlDevice switches to real
// output when asked and when SDL can open a device; the voices carry over.
//
// Each frame, at the end: the listener's volume and pause reach the mixer, each enabled source
// re-sends the settings of its voices (volume, pitch, loop, mute, pause), finished voices are
// released, then the null device mixes. Nothing here allocates in steady state.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/FFTWindow.h"
#include "engine/audio/FrequencyAnalyzer.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class AudioClip;
class AudioSource;

class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    /// The current engine's audio system, added on first use. Throws std::logic_error without an
    /// engine.
    static AudioSystem& Current();

    // Mixing is the last thing of a frame, after the other systems' end-of-frame work.
    int order() const override { return 1000; }
    void EndOfFrame() override;

    /// Switches to SDL output; false (with `why`) when no device opens, keeping the current one.
    bool OpenSdlDevice(std::string& why);
    /// Back to the null device (headless).
    void UseNullDevice();
    AudioDevice& device() { return *device_; }

    // -- Voices, for AudioSource (main thread) --
    AudioMixer::Handle StartVoice(const AudioClip& clip, const VoiceParams& params,
                                  double startFrame = 0);
    void SetVoice(AudioMixer::Handle voice, const VoiceParams& params);
    void StopVoice(AudioMixer::Handle voice);
    bool IsVoiceActive(AudioMixer::Handle voice);
    double VoicePosition(AudioMixer::Handle voice);
    void SetVoicePosition(AudioMixer::Handle voice, double frame);
    int activeVoices();
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);

    // -- Analysis of the mixed output, for AudioListener --
    /// The last samples.size() mixed samples of `channel` (0 left, 1 right), oldest first.
    /// Throws std::invalid_argument for another channel or more than AudioMixer::kHistoryFrames.
    void GetOutputData(std::span<float> samples, int channel);
    /// A spectrum as FrequencyAnalyzer describes; throws std::invalid_argument for a bad channel,
    /// size or window.
    void GetSpectrumData(std::span<float> spectrum, int channel, FFTWindow window);

private:
    AudioMixer mixer_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<AudioSource*> sources_;
    FrequencyAnalyzer analyzer_;
};

}  // namespace engine
