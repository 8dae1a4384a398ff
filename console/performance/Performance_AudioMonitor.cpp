/*
 * Measures loudness and spectrum once per frame and holds the results for readers such as the
 * decibel label. Awake finds the manager, copies its settings and subscribes to scene loads;
 * Update then either looks for a listener or runs Analyse. UpdateParameters sizes the two arrays
 * that Analyse fills, so it has to succeed before there is anything to measure.
 */
#include "console/performance/Performance_AudioMonitor.h"

#include <algorithm>
#include <cmath>

#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_OverlayLookup.h"
#include "engine/audio/FrequencyAnalyzer.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"

namespace OrvoGames::OrvoConsole::Performance {

float Performance_AudioMonitor::lin2dB(float linear) {
    // A linear value of 0.1 gives -20. Zero gives minus infinity, which the clamp turns into -160,
    // and values above 1 end at 0.
    return std::clamp(20.0f * std::log10(linear), -160.0f, 0.0f);
}

float Performance_AudioMonitor::dBNormalized(float db) {
    // Maps -160 to 0, -80 to 0.5 and 0 to 1. Nothing is clamped here, so input outside that range
    // gives a result outside 0..1.
    return (db + 160.0f) / 160.0f;
}

void Performance_AudioMonitor::Awake() {
    // The manager has to be found before UpdateParameters, which otherwise returns early and
    // leaves both arrays empty.
    m_plotraManager = FindOverlayManager(*this);
    UpdateParameters();
    // The callback captures this, so OnDestroy has to remove it before the object goes away.
    m_sceneListener =
        engine::SceneManager::AddSceneLoadedListener([this](engine::Scene&) { OnSceneLoaded(); });
}

void Performance_AudioMonitor::OnDestroy() {
    if (m_sceneListener) engine::SceneManager::RemoveSceneLoadedListener(m_sceneListener);
    m_sceneListener = 0;
}

void Performance_AudioMonitor::UpdateParameters() {
    PerformanceManager* manager = m_plotraManager.get();
    if (!manager) return;
    m_findAudioListenerInCameraIfNull = manager->FindAudioListenerInCameraIfNull();
    m_audioListener = manager->AudioListener();
    m_FFTWindow = manager->FftWindow();
    int size = manager->SpectrumSize();
    // A negative size is raised to 0 first, since converting it directly to size_t would give a
    // huge number.
    if (!engine::FrequencyAnalyzer::IsValidBinCount(size_t(std::max(size, 0)))) {
        // The analysis takes only powers of two from 64 to 8192: keep the default rather than fail
        // every frame.
        engine::Log::Warning(
            "performance overlay: SpectrumSize {} is not a power of two from 64 to 8192; using 512",
            size);
        size = 512;
    }
    m_spectrumSize = size;
    // A listener given by the manager takes priority; the camera is searched only when there is
    // none.
    if (!m_audioListener && m_findAudioListenerInCameraIfNull != LookForAudioListener::NEVER)
        m_audioListener = FindAudioListener();
    // Both arrays must have the same length, because Analyse uses one index for both.
    m_spectrum.assign(size_t(m_spectrumSize), 0.0f);
    m_spectrumHighestValues.assign(size_t(m_spectrumSize), 0.0f);
}

engine::AudioListener* Performance_AudioMonitor::FindAudioListener() const {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->gameObject()->GetComponent<engine::AudioListener>() : nullptr;
}

void Performance_AudioMonitor::OnSceneLoaded() {
    // This replaces even a listener that is already known, and leaves none if the new main camera
    // has none.
    if (m_findAudioListenerInCameraIfNull == LookForAudioListener::ON_SCENE_LOAD)
        m_audioListener = FindAudioListener();
}

void Performance_AudioMonitor::Update() {
    if (!m_audioListener) {
        if (m_findAudioListenerInCameraIfNull == LookForAudioListener::ALWAYS)
            m_audioListener = FindAudioListener();
        // A listener found in this frame is first analysed in the next one.
        return;
    }
    Analyse();
}

void Performance_AudioMonitor::Analyse() {
    // m_spectrum serves as buffer twice: first for samples, then for frequency bins. The rms must
    // therefore be computed before GetSpectrumData overwrites the samples.
    engine::AudioListener::GetOutputData(m_spectrum, 0);
    double sum = 0;
    for (float s : m_spectrum) sum += double(s) * double(s);
    const double rms = m_spectrum.empty() ? 0.0 : std::sqrt(sum / double(m_spectrum.size()));
    // An rms of 0.5 gives about -6 dB; an rms of 0 gives minus infinity, which becomes -80.
    m_maxDB = std::max(float(20.0 * std::log10(rms / m_refValue)), -80.0f);
    engine::AudioListener::GetSpectrumData(m_spectrum, 0, m_FFTWindow);
    // At a frame time of 0.02 s the factor is 0.04, so a peak of 0.5 falls to 0.48. Above 0.5 s
    // the factor exceeds 1, and the clamp stops the peak at 0.
    const float fall = 2.0f * engine::Time::deltaTime();
    for (size_t j = 0; j < m_spectrum.size(); ++j) {
        float& peak = m_spectrumHighestValues[j];
        if (m_spectrum[j] > peak)
            peak = m_spectrum[j];
        else
            peak = std::clamp(peak - peak * fall, 0.0f, 1.0f);
    }
}

void Performance_AudioMonitor::Reflect(engine::TypeBuilder<Performance_AudioMonitor>& t) {
    t.Field("m_audioListener", &Performance_AudioMonitor::m_audioListener,
            engine::FieldFlags::Public);
    t.Field("m_findAudioListenerInCameraIfNull",
            &Performance_AudioMonitor::m_findAudioListenerInCameraIfNull,
            engine::FieldFlags::Public);
    t.Field("m_FFTWindow", &Performance_AudioMonitor::m_FFTWindow, engine::FieldFlags::Public);
    t.Field("m_spectrumSize", &Performance_AudioMonitor::m_spectrumSize,
            engine::FieldFlags::Public);
    t.Property("MaxDB", &Performance_AudioMonitor::MaxDB, &Performance_AudioMonitor::SetMaxDB);
}

}  // namespace OrvoGames::OrvoConsole::Performance
