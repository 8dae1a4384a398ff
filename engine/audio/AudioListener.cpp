/*
 * Keeps the process-wide volume and pause as plain values and forwards analysis requests to the
 * current engine's AudioSystem. The setters only store their value and notify nobody, so a change
 * is heard once the mixing side reads it.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

namespace {

float g_volume = 1;
bool g_pause = false;

AudioSystem* CurrentSystem() {
    // Null when there is no current engine; callers must check the result, and answer null with
    // zeros.
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetSystem<AudioSystem>() : nullptr;
}

}  // namespace

float AudioListener::volume() {
    return g_volume;
}
void AudioListener::SetVolume(float volume) {
    // Out-of-range values are clamped, not rejected: after setting 1.5, volume() returns 1.
    g_volume = std::clamp(volume, 0.0f, 1.0f);
}
bool AudioListener::pause() {
    return g_pause;
}
void AudioListener::SetPause(bool paused) {
    g_pause = paused;
}

void AudioListener::GetOutputData(std::span<float> samples, int channel) {
    if (AudioSystem* system = CurrentSystem())
        system->GetOutputData(samples, channel);
    else
        std::fill(samples.begin(), samples.end(), 0.0f);
}

void AudioListener::GetSpectrumData(std::span<float> spectrum, int channel, FFTWindow window) {
    if (AudioSystem* system = CurrentSystem())
        system->GetSpectrumData(spectrum, channel, window);
    else
        std::fill(spectrum.begin(), spectrum.end(), 0.0f);
}

void AudioListener::Reflect(TypeBuilder<AudioListener>& t) {
    t.StaticProperty("volume", &AudioListener::volume, &AudioListener::SetVolume);
    t.StaticProperty("pause", &AudioListener::pause, &AudioListener::SetPause);
}

}  // namespace engine
