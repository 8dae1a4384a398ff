/*
 * Samples the engine's memory counters on each update and keeps only the latest figures, as floats
 * in megabytes.
 */
#include "console/performance/Performance_RamMonitor.h"

#include "engine/platform/MemoryCounters.h"

namespace OrvoGames::OrvoConsole::Performance {

void Performance_RamMonitor::Update() {
    const engine::MemoryCounters::Figures f = engine::MemoryCounters::Read();
    Sample(f.allocatedBytes, f.reservedBytes, f.trackedBytes);
}

// The factor is a power of two, so only the conversion to float can round: 268435456 bytes become
// exactly 256.
void Performance_RamMonitor::Sample(std::uint64_t allocatedBytes, std::uint64_t reservedBytes,
                                    std::uint64_t monoBytes) {
    m_allocatedRam = float(allocatedBytes) * kBytesToMegabytes;
    m_reservedRam = float(reservedBytes) * kBytesToMegabytes;
    m_monoRam = float(monoBytes) * kBytesToMegabytes;
}

// A figure written through one of these properties lasts until the next Update overwrites it.
void Performance_RamMonitor::Reflect(engine::TypeBuilder<Performance_RamMonitor>& t) {
    t.Property("AllocatedRam", &Performance_RamMonitor::AllocatedRam,
               &Performance_RamMonitor::SetAllocatedRam);
    t.Property("ReservedRam", &Performance_RamMonitor::ReservedRam,
               &Performance_RamMonitor::SetReservedRam);
    t.Property("MonoRam", &Performance_RamMonitor::MonoRam, &Performance_RamMonitor::SetMonoRam);
}

}  // namespace OrvoGames::OrvoConsole::Performance
