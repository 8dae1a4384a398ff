#pragma once
// The audio layer's code module: sources, listeners, clips and the FFT window kinds, so that scenes
// and prefabs can name them, plus the ".wav" loader. Call once at start-up (the application, or a
// test); safe to call again.

namespace engine {

void RegisterAudioModule();

}  // namespace engine
