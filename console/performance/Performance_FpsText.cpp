/*
 * Counts frames and sums their unscaled time until the text interval has passed, then turns the
 * totals into a mean rate and a mean frame time, writes the labels and starts again from zero. The
 * average and the lows are read from the monitor at that moment. Colours need the manager's
 * thresholds, so without a manager only the texts change.
 */
#include "console/performance/Performance_FpsText.h"

#include <cmath>

#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_FloatString.h"
#include "console/performance/Performance_FpsMonitor.h"
#include "console/performance/Performance_IntString.h"
#include "console/performance/Performance_OverlayLookup.h"
#include "engine/core/Time.h"

namespace OrvoGames::OrvoConsole::Performance {

namespace {

// nearbyint follows the current rounding mode, by default halves to even: 59.5 and 60.5 both give
// 60.
int RoundHalfEven(float v) {
    return int(std::nearbyint(v));
}

void Show(engine::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}

}  // namespace

void Performance_FpsText::Awake() {
    Performance_IntString::Init(0, 2000);
    Performance_FloatString::Init(0, 100);
    m_plotraManager = FindOverlayManager(*this);
    m_fpsMonitor = gameObject()->GetComponent<Performance_FpsMonitor>();
    UpdateParameters();
}

void Performance_FpsText::UpdateParameters() {
    if (PerformanceManager* manager = m_plotraManager.get())
        m_updateRate = manager->FpsTextUpdateRate();
}

void Performance_FpsText::Update() {
    m_deltaTime += engine::Time::unscaledDeltaTime();
    ++m_frameCount;
    // A rate of 0 makes the interval infinite: the labels then keep their texts.
    if (!(m_deltaTime > 1.0f / float(m_updateRate))) return;
    // The count is at least 1 here because it was raised above. With 15 frames in 0.26 s this
    // gives about 57.7 frames per second, and the next line about 17.3 ms.
    m_fps = float(m_frameCount) / m_deltaTime;
    m_ms = m_deltaTime / float(m_frameCount) * 1000.0f;
    ShowNumbers();
    // Time past the interval is dropped, not carried over, so the real spacing of updates is
    // slightly longer than 1 / rate.
    m_frameCount = 0;
    m_deltaTime = 0;
}

void Performance_FpsText::ShowNumbers() {
    Show(m_fpsText.get(), Performance_IntString::ToStringNonAlloc(RoundHalfEven(m_fps)));
    SetFpsRelatedTextColor(m_fpsText.get(), m_fps);
    Show(m_msText.get(), Performance_FloatString::ToStringNonAlloc(m_ms, m_msStringFormat));
    // Coloured by the rate, not by the milliseconds, so both labels show the same band.
    SetFpsRelatedTextColor(m_msText.get(), m_fps);
    if (Performance_FpsMonitor* monitor = m_fpsMonitor.get()) {
        const int onePercent = monitor->OnePercentFPS();
        const int zero1Percent = monitor->Zero1PercentFps();
        const int average = monitor->AverageFPS();
        Show(m_onePercentFpsText.get(), Performance_IntString::ToStringNonAlloc(onePercent));
        SetFpsRelatedTextColor(m_onePercentFpsText.get(), float(onePercent));
        Show(m_zero1PercentFpsText.get(), Performance_IntString::ToStringNonAlloc(zero1Percent));
        SetFpsRelatedTextColor(m_zero1PercentFpsText.get(), float(zero1Percent));
        Show(m_avgFpsText.get(), Performance_IntString::ToStringNonAlloc(average));
        SetFpsRelatedTextColor(m_avgFpsText.get(), float(average));
    }
}

void Performance_FpsText::SetFpsRelatedTextColor(engine::Text* text, float fps) const {
    PerformanceManager* manager = m_plotraManager.get();
    if (!text || !manager) return;
    const int r = RoundHalfEven(fps);
    // The good limit is tested first, so the caution limit matters only below it. With limits of
    // 60 and 30, a rate of 59.5 is good and 29.4 is critical.
    if (r >= manager->GoodFPSThreshold())
        text->SetColor(manager->GoodFPSColor());
    else if (r >= manager->CautionFPSThreshold())
        text->SetColor(manager->CautionFPSColor());
    else
        text->SetColor(manager->CriticalFPSColor());
}

void Performance_FpsText::Reflect(engine::TypeBuilder<Performance_FpsText>& t) {
    t.Field("m_fpsText", &Performance_FpsText::m_fpsText);
    t.Field("m_msText", &Performance_FpsText::m_msText);
    t.Field("m_avgFpsText", &Performance_FpsText::m_avgFpsText);
    t.Field("m_onePercentFpsText", &Performance_FpsText::m_onePercentFpsText);
    t.Field("m_zero1PercentFpsText", &Performance_FpsText::m_zero1PercentFpsText);
    t.Field("m_updateRate", &Performance_FpsText::m_updateRate, engine::FieldFlags::Public);
}

}  // namespace OrvoGames::OrvoConsole::Performance
