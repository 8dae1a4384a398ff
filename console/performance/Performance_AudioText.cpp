/*
 * Shows the monitor's loudness as a whole number on a label. Awake prepares the integer texts and
 * finds the manager and the monitor on the same object; Update gathers frame time and rewrites the
 * label once enough has passed. The rate comes from the manager, or through SetUpdateRate.
 */
#include "console/performance/Performance_AudioText.h"

#include <algorithm>

#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_AudioMonitor.h"
#include "console/performance/Performance_IntString.h"
#include "console/performance/Performance_OverlayLookup.h"
#include "engine/core/Time.h"

namespace OrvoGames::OrvoConsole::Performance {

void Performance_AudioText::Awake() {
    // Covers exactly the range to which Update clamps, so each number shown has a prepared text.
    Performance_IntString::Init(-80, 0);
    m_plotraManager = FindOverlayManager(*this);
    m_audioMonitor = gameObject()->GetComponent<Performance_AudioMonitor>();
    UpdateParameters();
}

void Performance_AudioText::UpdateParameters() {
    if (PerformanceManager* manager = m_plotraManager.get())
        m_updateRate = manager->AudioTextUpdateRate();
}

void Performance_AudioText::Update() {
    const Performance_AudioMonitor* monitor = m_audioMonitor.get();
    if (!monitor || !monitor->SpectrumDataAvailable()) return;
    // At a rate of 4 more than 0.25 s must have gathered. A rate of 0 makes the limit infinite, so
    // the label stays unchanged.
    if (m_deltaTimeOffset > 1.0f / float(m_updateRate)) {
        m_deltaTimeOffset = 0;
        // NaN (never from the monitor, which clamps) would fall through the clamp: treat as
        // silence.
        const float db = monitor->MaxDB();
        // The cast drops the fraction toward zero: -35.7 shows as -35.
        const int shown = db >= -80.0f ? std::clamp(int(db), -80, 0) : -80;
        if (engine::Text* label = m_DBText.get())
            label->SetText(Performance_IntString::ToStringNonAlloc(shown));
    } else {
        m_deltaTimeOffset += engine::Time::deltaTime();
    }
}

void Performance_AudioText::Reflect(engine::TypeBuilder<Performance_AudioText>& t) {
    t.Field("m_DBText", &Performance_AudioText::m_DBText);
    t.Field("m_updateRate", &Performance_AudioText::m_updateRate, engine::FieldFlags::Public);
}

}  // namespace OrvoGames::OrvoConsole::Performance
