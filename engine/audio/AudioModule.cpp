/*
 * Registers the audio types, the window enum and the .wav loader under one module name. All of it
 * happens in the callback given to the registry.
 */
#include "engine/audio/AudioModule.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/FFTWindow.h"
#include "engine/core/AssetDatabase.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterAudioModule() {
    TypeRegistry::Instance().Register("engine.audio", "1.0.0", [](CodeModule& m) {
        // The names are spelled out by hand, so a new FFTWindow value needs an entry here too.
        m.AddEnum<FFTWindow>("engine::FFTWindow", {{"Rectangular", FFTWindow::Rectangular},
                                                   {"Triangle", FFTWindow::Triangle},
                                                   {"Hamming", FFTWindow::Hamming},
                                                   {"Hanning", FFTWindow::Hanning},
                                                   {"Blackman", FFTWindow::Blackman},
                                                   {"BlackmanHarris", FFTWindow::BlackmanHarris}});
        m.Add<AudioClip>("engine::AudioClip");
        m.Add<AudioSource>("engine::AudioSource");
        m.Add<AudioListener>("engine::AudioListener");
        // LoadWav is static, so it can be registered as a plain function pointer with no clip in
        // existence.
        AssetDatabase::RegisterLoader(".wav", &AudioClip::LoadWav);
    });
}

}  // namespace engine
