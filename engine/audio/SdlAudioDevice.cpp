#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <span>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioMixer& mixer, std::string& why) {
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(mixer));
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = std::string("SDL audio unavailable: ") + SDL_GetError();
            return nullptr;
        }
        device->initialisedSubsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = AudioFormat::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioFormat::kChannels;
    // About 21 ms per callback: short enough for a stab to sound with the hit, long enough not to
    // starve on a busy phone.
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to the hardware format, so the mixer's format is fixed.
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->device_ == 0) {
        why = std::string("no audio device opened: ") + SDL_GetError();
        return nullptr;  // the destructor quits the subsystem if we started it
    }
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (initialisedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Lock() {
    if (device_ != 0) SDL_LockAudioDevice(device_);
}

void SdlAudioDevice::Unlock() {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void SdlAudioDevice::Callback(void* user, std::uint8_t* stream, int bytes) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    std::span<float> out(reinterpret_cast<float*>(stream), size_t(bytes) / sizeof(float));
    self->mixer_.Mix(out, int(out.size() / AudioFormat::kChannels));
}

}  // namespace engine
