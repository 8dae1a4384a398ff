/*
 * Shows the monitor's latest figures on three labels at a limited rate. Awake prepares the number
 * table, looks up the manager and monitor, and takes colours and rate from the manager; Update
 * then accumulates unscaled time and rewrites the labels once the interval has passed. Labels that
 * are not assigned are skipped.
 */
#include "console/performance/Performance_RamText.h"

#include "console/performance/PerformanceManager.h"
#include "console/performance/Performance_IntString.h"
#include "console/performance/Performance_OverlayLookup.h"
#include "console/performance/Performance_RamMonitor.h"
#include "engine/core/Time.h"

namespace OrvoGames::OrvoConsole::Performance {

namespace {

// The limit is tested before the cast because converting a float outside int's range is undefined.
// 512.9 shows as 512.
void ShowMegabytes(engine::Text* label, float megabytes) {
    // Truncated toward zero; figures beyond an int (none on a phone) saturate.
    const int whole = megabytes < 2.0e9f ? int(megabytes) : 2000000000;
    if (label) label->SetText(Performance_IntString::ToStringNonAlloc(whole));
}

}  // namespace

void Performance_RamText::Awake() {
    Performance_IntString::Init(0, 16386);
    m_plotraManager = FindOverlayManager(*this);
    m_ramMonitor = gameObject()->GetComponent<Performance_RamMonitor>();
    UpdateParameters();
}

void Performance_RamText::UpdateParameters() {
    PerformanceManager* manager = m_plotraManager.get();
    if (!manager) return;
    if (engine::Text* t = m_allocatedSystemMemorySizeText.get())
        t->SetColor(manager->AllocatedRamColor());
    if (engine::Text* t = m_reservedSystemMemorySizeText.get())
        t->SetColor(manager->ReservedRamColor());
    if (engine::Text* t = m_monoSystemMemorySizeText.get()) t->SetColor(manager->MonoRamColor());
    m_updateRate = float(manager->RamTextUpdateRate());
}

void Performance_RamText::Update() {
    m_deltaTime += engine::Time::unscaledDeltaTime();
    // At a rate of 4 the interval is 0.25 s, and the comparison is strict: with 0.1 s frames the
    // labels change on the third, at 0.3 s.
    if (!(m_deltaTime > 1.0f / m_updateRate)) return;
    if (const Performance_RamMonitor* monitor = m_ramMonitor.get()) {
        ShowMegabytes(m_allocatedSystemMemorySizeText.get(), monitor->AllocatedRam());
        ShowMegabytes(m_reservedSystemMemorySizeText.get(), monitor->ReservedRam());
        ShowMegabytes(m_monoSystemMemorySizeText.get(), monitor->MonoRam());
    }
    // Restarts from zero rather than carrying the excess over, so the real rate can be somewhat
    // below the configured one.
    m_deltaTime = 0;
}

void Performance_RamText::Reflect(engine::TypeBuilder<Performance_RamText>& t) {
    t.Field("m_allocatedSystemMemorySizeText",
            &Performance_RamText::m_allocatedSystemMemorySizeText);
    t.Field("m_reservedSystemMemorySizeText", &Performance_RamText::m_reservedSystemMemorySizeText);
    t.Field("m_monoSystemMemorySizeText", &Performance_RamText::m_monoSystemMemorySizeText);
    t.Field("m_updateRate", &Performance_RamText::m_updateRate, engine::FieldFlags::Public);
}

}  // namespace OrvoGames::OrvoConsole::Performance
