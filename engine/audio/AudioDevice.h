#pragma once
// AudioDevice: where the mixed sound goes. A device either pulls samples from the mixer on its own
// thread (SDL's callback) or is pumped by the frame loop (the null device of headless runs). Either
// way the mixer is only touched with the device locked, so the main thread takes Lock() around
// every change it makes to the voices.

#include <string_view>

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    /// "null" or "sdl", for logs.
    virtual std::string_view name() const = 0;

    /// Excludes the device's own mixing thread, if it has one.
    virtual void Lock() {}
    virtual void Unlock() {}

    /// Once per frame on the main thread with the frame's unscaled duration: a device without a
    /// clock of its own mixes exactly the samples those seconds cover.
    virtual void Pump(double /*unscaledSeconds*/) {}
};

/// Holds a device's lock for a scope.
class AudioDeviceLock {
public:
    explicit AudioDeviceLock(AudioDevice& device) : device_(device) { device_.Lock(); }
    ~AudioDeviceLock() { device_.Unlock(); }
    AudioDeviceLock(const AudioDeviceLock&) = delete;
    AudioDeviceLock& operator=(const AudioDeviceLock&) = delete;

private:
    AudioDevice& device_;
};

}  // namespace engine
