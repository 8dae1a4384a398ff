#pragma once
// Performance_AudioMonitor: the loudness and spectrum of what the game plays, read through the
// scene's audio listener from the engine's mixed output (channel 0). Every frame while its object
// is active and a listener is known:
//   MaxDB                 20 log10(rms of the last SpectrumSize samples), at least -80 (silence);
//   Spectrum              SpectrumSize magnitude bins of the output, lowest frequency first, with
//                         the chosen FFT window;
//   SpectrumHighestValues each bin's peak, held and falling by peak x 2 x game frame time per
//                         frame, within 0..1.
// With no listener known nothing is read; in mode ALWAYS the main camera's listener is looked for
// every such frame, in ON_SCENE_LOAD after each scene load, in NEVER never (only one given by the
// manager counts). Arrays are replaced only when parameters change, which also clears the peaks.

#include <span>
#include <vector>

#include "console/performance/PerformanceEnums.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/FFTWindow.h"
#include "engine/core/Behaviour.h"
#include "engine/reflect/Ref.h"

namespace OrvoGames::OrvoConsole::Performance {

class PerformanceManager;

class Performance_AudioMonitor : public engine::Behaviour {
    ENGINE_TYPE(Performance_AudioMonitor, engine::Behaviour)
public:
    static constexpr float m_refValue = 1;

    /// 20 log10(linear), clamped to -160..0.
    static float lin2dB(float linear);
    /// (db + 160) / 160.
    static float dBNormalized(float db);

    /// Copies the audio settings from the manager, finds a listener when none was given (unless
    /// NEVER) and makes new, zeroed spectrum arrays.
    void UpdateParameters();
    /// The main camera's listener, or null.
    engine::AudioListener* FindAudioListener() const;

    std::span<const float> Spectrum() const { return m_spectrum; }
    std::span<const float> SpectrumHighestValues() const { return m_spectrumHighestValues; }
    float MaxDB() const { return m_maxDB; }
    void SetMaxDB(float v) { m_maxDB = v; }
    bool SpectrumDataAvailable() const { return m_audioListener.get() != nullptr; }
    engine::AudioListener* audioListener() const { return m_audioListener.get(); }

    static void Reflect(engine::TypeBuilder<Performance_AudioMonitor>& t);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded();
    void Analyse();

    engine::Ref<PerformanceManager> m_plotraManager;
    engine::Ref<engine::AudioListener> m_audioListener;
    LookForAudioListener m_findAudioListenerInCameraIfNull = LookForAudioListener::ON_SCENE_LOAD;
    engine::FFTWindow m_FFTWindow = engine::FFTWindow::Blackman;
    int m_spectrumSize = 512;
    std::vector<float> m_spectrum;
    std::vector<float> m_spectrumHighestValues;
    float m_maxDB = -80;
    int m_sceneListener = 0;
};

}  // namespace OrvoGames::OrvoConsole::Performance
