#pragma once
// AudioSource: plays clips on its object. One main clip (`clip`, with Play/Pause/Stop, looping and
// a play position) and any number of fire-and-forget one-shots on top (up to kMaxOneShots at once
// per source; a further one replaces the oldest).
//
// Every source is 2D: no distance attenuation and no panning; a mono clip sounds at full volume on
// both channels and a stereo clip keeps its channels. Settings changed between frames (volume,
// pitch, loop, mute) reach the sound at the end of the frame; Play, Pause and Stop act at once.
//
// playOnAwake plays `clip` each time the source becomes enabled on an active object. Disabling
// the source or its object stops everything it plays.

#include <array>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Behaviour.h"
#include "engine/reflect/Ref.h"

namespace engine {

class AudioClip;
class AudioSystem;

class AudioSource : public Behaviour {
    ENGINE_TYPE(AudioSource, Behaviour)
public:
    static constexpr int kMaxOneShots = 8;
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 3.0f;

    AudioSource();
    ~AudioSource() override;

    Ref<AudioClip> clip;
    /// 0..1 (values outside are clamped when mixed).
    float volume = 1;
    /// Playback speed and so pitch; clamped to kMinPitch..kMaxPitch when mixed.
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    /// Silences the source without stopping it (time goes on).
    bool mute = false;

    /// Plays `clip` from the start, or from where Pause left it. Logs a warning and does nothing
    /// without a clip or on a source that is not active and enabled.
    void Play();
    /// Stops the main clip and every one-shot; the position returns to 0.
    void Stop();
    /// Holds the main clip and the one-shots where they are; Play or UnPause resumes.
    void Pause();
    void UnPause();
    /// Plays `oneShot` once at volume × volumeScale, over whatever else the source plays.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);

    /// True while the main clip sounds (not while paused; one-shots do not count).
    bool isPlaying() const;
    /// Seconds into the main clip.
    float time() const;
    /// Moves the main clip's play position (clamped to the clip); before Play, where it starts.
    void SetTime(float seconds);

    static void Reflect(TypeBuilder<AudioSource>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    /// Called by the system each frame with the device locked.
    void SyncVoices(AudioMixer& mixer);

    struct OneShot {
        AudioMixer::Handle voice = AudioMixer::kNoVoice;
        float volumeScale = 1;
    };
    VoiceParams MainParams() const;
    static VoiceParams OneShotParams(const VoiceParams& main, const OneShot& shot);
    /// Sends the current settings to every voice at once (pause and resume).
    void PushParams();

    AudioSystem* system_ = nullptr;
    AudioMixer::Handle main_ = AudioMixer::kNoVoice;
    bool paused_ = false;
    float startTime_ = 0;  // where the next Play starts
    std::array<OneShot, kMaxOneShots> oneShots_{};
    int nextOneShot_ = 0;
};

}  // namespace engine
