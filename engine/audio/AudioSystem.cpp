/*
 * Stands between the sources and the mixer, taking the current device's lock around each access.
 * Sources start and steer voices through the short calls here, and EndOfFrame then pushes listener
 * and source settings into the mixer in one locked step before it pumps the device. The devices
 * only refer to mixer_, which owns the voices, so a device can be swapped while sounds play. A
 * null device is installed at construction, so device_ is set until the destructor resets it.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

void CheckChannel(int channel) {
    if (channel < 0 || channel >= AudioFormat::kChannels)
        throw std::invalid_argument("audio channel " + std::to_string(channel) +
                                    " (expected 0 or 1)");
}

}  // namespace

// mixer_ is declared before device_ in the class, so it is already built when the device takes its
// reference. The reserve of 64 is no limit; it only saves early regrowth.
AudioSystem::AudioSystem() : device_(std::make_unique<NullAudioDevice>(mixer_)) {
    sources_.reserve(64);
}

AudioSystem::~AudioSystem() {
    // The device goes first: SDL's callback must stop before the mixer it reads is destroyed.
    device_.reset();
}

AudioSystem& AudioSystem::Current() {
    return Engine::Current().GetOrAddSystem<AudioSystem>();
}

bool AudioSystem::OpenSdlDevice(std::string& why) {
    auto sdl = SdlAudioDevice::Open(mixer_, why);
    if (!sdl) {
        Log::Warning("audio: {}; staying on the {} device", why, device_->name());
        return false;
    }
    // The assignment destroys the previous device. Voices stay in mixer_, so the handles that
    // sources hold keep their meaning.
    device_ = std::move(sdl);
    Log::Info("audio: SDL output open ({} Hz stereo)", AudioFormat::kSampleRate);
    return true;
}

void AudioSystem::UseNullDevice() {
    device_ = std::make_unique<NullAudioDevice>(mixer_);
}

void AudioSystem::EndOfFrame() {
    {
        // One lock spans the whole update, so an SDL callback mixes before or after it, never with
        // only half the sources updated.
        AudioDeviceLock lock(*device_);
        mixer_.SetMasterVolume(AudioListener::volume());
        mixer_.SetPaused(AudioListener::pause());
        for (AudioSource* source : sources_) source->SyncVoices(mixer_);
        // Comes after the loop, in which the sources have let go of their finished voices.
        mixer_.Collect();
    }
    // Pumped after the lock is released and the settings are in, so the null device mixes with
    // this frame's values. At 1/60 s it produces 800 frames; unscaled time keeps the game's time
    // scale out of the sound.
    device_->Pump(Time::unscaledDeltaTime());
}

AudioMixer::Handle AudioSystem::StartVoice(const AudioClip& clip, const VoiceParams& params,
                                           double startFrame) {
    AudioDeviceLock lock(*device_);
    const AudioMixer::Handle voice = mixer_.Start(clip.data(), params, startFrame);
    // An empty clip that gets no voice is not a shortage, so it is returned as kNoVoice without a
    // warning.
    if (voice == AudioMixer::kNoVoice && clip.data()->frames() > 0)
        Log::Warning("audio: all {} voices busy, \"{}\" not played", AudioMixer::kMaxVoices,
                     clip.name());
    return voice;
}

void AudioSystem::SetVoice(AudioMixer::Handle voice, const VoiceParams& params) {
    AudioDeviceLock lock(*device_);
    mixer_.SetParams(voice, params);
}

void AudioSystem::StopVoice(AudioMixer::Handle voice) {
    AudioDeviceLock lock(*device_);
    mixer_.Stop(voice);
}

// The answer holds only for the moment of the lock: with SDL output a voice can end on the audio
// thread before the caller's next call.
bool AudioSystem::IsVoiceActive(AudioMixer::Handle voice) {
    AudioDeviceLock lock(*device_);
    return mixer_.IsActive(voice);
}

double AudioSystem::VoicePosition(AudioMixer::Handle voice) {
    AudioDeviceLock lock(*device_);
    return mixer_.Position(voice);
}

void AudioSystem::SetVoicePosition(AudioMixer::Handle voice, double frame) {
    AudioDeviceLock lock(*device_);
    mixer_.SetPosition(voice, frame);
}

int AudioSystem::activeVoices() {
    AudioDeviceLock lock(*device_);
    return mixer_.activeVoices();
}

// A second registration is ignored, or the source would be synced twice per frame and leave a
// stale pointer after one Unregister.
void AudioSystem::Register(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
        sources_.push_back(&source);
}

// Fills the gap with the last pointer, so order is not kept. It must not be reached from
// SyncVoices, since EndOfFrame is iterating over sources_ then.
void AudioSystem::Unregister(AudioSource& source) {
    auto it = std::find(sources_.begin(), sources_.end(), &source);
    if (it != sources_.end()) {
        *it = sources_.back();
        sources_.pop_back();
    }
}

void AudioSystem::GetOutputData(std::span<float> samples, int channel) {
    CheckChannel(channel);
    if (samples.size() > size_t(AudioMixer::kHistoryFrames))
        throw std::invalid_argument("output data of " + std::to_string(samples.size()) +
                                    " samples (at most " +
                                    std::to_string(AudioMixer::kHistoryFrames) + ")");
    AudioDeviceLock lock(*device_);
    mixer_.CopyHistory(channel, samples);
}

// SamplesFor checks the size and returns the analyzer's own buffer of twice that length, so 1024
// bins copy 2048 samples. The lock covers only the copy; the FFT runs outside it and does not hold
// up the audio callback.
void AudioSystem::GetSpectrumData(std::span<float> spectrum, int channel, FFTWindow window) {
    CheckChannel(channel);
    std::span<float> samples = analyzer_.SamplesFor(spectrum.size());
    {
        AudioDeviceLock lock(*device_);
        mixer_.CopyHistory(channel, samples);
    }
    analyzer_.Analyse(spectrum, window);
}

}  // namespace engine
