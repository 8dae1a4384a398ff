/*
 * Turns a component's settings and play commands into mixer voices, which it holds only as
 * handles. OnEnable binds the source to the current audio system; outside the enabled span system_
 * is null and play requests are refused with a warning. Play, Stop and Pause act on the voices at
 * once through the system, which locks on each call, while SyncVoices re-sends the settings
 * straight to the mixer under a lock its caller holds. Both routes build their parameters with
 * MainParams and OneShotParams, so they agree.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Log.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

// The one-shot inherits the source's volume, mute, pitch and pause: volume 0.5 with volumeScale
// 0.5 gives 0.25, and a muted source gives 0. Looping is forced off, or a looping source would
// repeat its one-shots without end.
VoiceParams AudioSource::OneShotParams(const VoiceParams& main, const OneShot& shot) {
    VoiceParams p = main;
    p.volume *= shot.volumeScale;
    p.loop = false;
    return p;
}

VoiceParams AudioSource::MainParams() const {
    return {.volume = mute ? 0.0f : volume,
            .pitch = std::clamp(pitch, kMinPitch, kMaxPitch),
            .loop = loop,
            .paused = paused_};
}

void AudioSource::OnEnable() {
    system_ = &AudioSystem::Current();
    system_->Register(*this);
    if (playOnAwake && clip) Play();
}

// Stop must run while system_ is still set; with it null, Stop returns early and the voices would
// sound on with nobody left to stop them.
void AudioSource::OnDisable() {
    Stop();
    if (system_) system_->Unregister(*this);
    system_ = nullptr;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled() || !system_) {
        Log::Warning("AudioSource on \"{}\": cannot play while disabled or inactive", objectName());
        return;
    }
    if (!clip) {
        Log::Warning("AudioSource on \"{}\": Play without a clip", objectName());
        return;
    }
    // A paused voice that is still alive resumes in place. If it is gone, Play falls through and
    // starts a new one.
    if (paused_ && system_->IsVoiceActive(main_)) {
        UnPause();
        return;
    }
    // The old voice is stopped first because main_ is about to be overwritten and its handle would
    // be lost.
    system_->StopVoice(main_);
    // Cleared before MainParams is read, or the new voice would start out paused.
    paused_ = false;
    // Converts seconds to frames: 0.5 s at 48000 Hz is frame 24000. The start time serves one Play
    // only, so the next begins at 0.
    const double start = double(startTime_) * AudioFormat::kSampleRate;
    startTime_ = 0;
    main_ = system_->StartVoice(*clip, MainParams(), start);
}

void AudioSource::Stop() {
    paused_ = false;
    startTime_ = 0;
    if (!system_) return;
    system_->StopVoice(main_);
    main_ = AudioMixer::kNoVoice;
    for (OneShot& shot : oneShots_) {
        system_->StopVoice(shot.voice);
        shot.voice = AudioMixer::kNoVoice;
    }
}

// The flag is kept even when nothing plays, so a one-shot started during the pause is held too
// until the source resumes.
void AudioSource::Pause() {
    paused_ = true;
    PushParams();
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    PushParams();
}

void AudioSource::PushParams() {
    if (!system_) return;
    const VoiceParams main = MainParams();
    system_->SetVoice(main_, main);
    for (const OneShot& shot : oneShots_) system_->SetVoice(shot.voice, OneShotParams(main, shot));
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!isActiveAndEnabled() || !system_) {
        Log::Warning("AudioSource on \"{}\": cannot play a one-shot while disabled or inactive",
                     objectName());
        return;
    }
    if (!oneShot) {
        Log::Warning("AudioSource on \"{}\": PlayOneShot without a clip", objectName());
        return;
    }
    // A free slot, else the oldest one-shot makes way.
    OneShot* slot = nullptr;
    // The mixer is asked about each voice, so a slot whose sound has just ended is free before
    // SyncVoices clears its handle.
    for (OneShot& shot : oneShots_) {
        if (!system_->IsVoiceActive(shot.voice)) {
            slot = &shot;
            break;
        }
    }
    if (!slot) {
        slot = &oneShots_[size_t(nextOneShot_)];
        nextOneShot_ = (nextOneShot_ + 1) % kMaxOneShots;
        system_->StopVoice(slot->voice);
    }
    // Stored before the call because OneShotParams reads it from the slot, as SyncVoices does
    // again every frame.
    slot->volumeScale = volumeScale;
    slot->voice = system_->StartVoice(*oneShot, OneShotParams(MainParams(), *slot));
}

bool AudioSource::isPlaying() const {
    return system_ && !paused_ && system_->IsVoiceActive(main_);
}

float AudioSource::time() const {
    if (system_ && system_->IsVoiceActive(main_))
        return float(system_->VoicePosition(main_) / AudioFormat::kSampleRate);
    return startTime_;
}

// Without a clip the length is 0, so any request becomes 0; on a 2 s clip a request for 5 becomes
// 2. A live voice is moved directly, otherwise the value waits in startTime_ for Play.
void AudioSource::SetTime(float seconds) {
    const float length = clip ? clip->length() : 0.0f;
    seconds = std::clamp(seconds, 0.0f, length);
    if (system_ && system_->IsVoiceActive(main_))
        system_->SetVoicePosition(main_, double(seconds) * AudioFormat::kSampleRate);
    else
        startTime_ = seconds;
}

// Uses the mixer directly, as the device is already locked. Handles of finished voices are dropped
// here, before the system has the mixer collect them.
void AudioSource::SyncVoices(AudioMixer& mixer) {
    const VoiceParams main = MainParams();
    if (!mixer.IsActive(main_)) main_ = AudioMixer::kNoVoice;
    mixer.SetParams(main_, main);
    for (OneShot& shot : oneShots_) {
        if (!mixer.IsActive(shot.voice)) {
            shot.voice = AudioMixer::kNoVoice;
            continue;
        }
        mixer.SetParams(shot.voice, OneShotParams(main, shot));
    }
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("mute", &AudioSource::mute);
    t.Property("isPlaying", &AudioSource::isPlaying);
    t.Property("time", &AudioSource::time, &AudioSource::SetTime);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
    t.Method("Pause", &AudioSource::Pause);
    t.Method("UnPause", &AudioSource::UnPause);
}

}  // namespace engine
