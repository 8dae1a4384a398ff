#pragma once
// SdlAudioDevice: the real output, through SDL2's audio callback (float32 stereo at 48 kHz; SDL
// converts if the hardware wants something else). The callback runs on SDL's audio thread with the
// device lock held, and Lock()/Unlock() are SDL_LockAudioDevice, so the main thread and the
// callback never touch the mixer at the same time.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

class AudioMixer;

class SdlAudioDevice : public AudioDevice {
public:
    /// Opens the default output device and starts it; null (with `why` set) when SDL has no audio
    /// or no device opens. Initialises SDL's audio subsystem if needed.
    static std::unique_ptr<SdlAudioDevice> Open(AudioMixer& mixer, std::string& why);
    ~SdlAudioDevice() override;

    std::string_view name() const override { return "sdl"; }
    void Lock() override;
    void Unlock() override;

private:
    SdlAudioDevice(AudioMixer& mixer) : mixer_(mixer) {}
    static void Callback(void* user, std::uint8_t* stream, int bytes);

    AudioMixer& mixer_;
    std::uint32_t device_ = 0;
    bool initialisedSubsystem_ = false;
};

}  // namespace engine
