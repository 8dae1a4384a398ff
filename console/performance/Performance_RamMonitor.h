#pragma once
// Performance_RamMonitor: the game's memory in megabytes (1 MB = 1 048 576 bytes), read every frame
// while its object is active from the engine's counters (MemoryCounters): AllocatedRam what the
// allocator has handed out, ReservedRam what it holds from the system, MonoRam the bytes live
// through the program's own operator new (the script heap of this engine).

#include <cstdint>

#include "engine/core/Behaviour.h"

namespace OrvoGames::OrvoConsole::Performance {

class Performance_RamMonitor : public engine::Behaviour {
    ENGINE_TYPE(Performance_RamMonitor, engine::Behaviour)
public:
    static constexpr float kBytesToMegabytes = 1.0f / 1048576.0f;

    float AllocatedRam() const { return m_allocatedRam; }
    void SetAllocatedRam(float v) { m_allocatedRam = v; }
    float ReservedRam() const { return m_reservedRam; }
    void SetReservedRam(float v) { m_reservedRam = v; }
    float MonoRam() const { return m_monoRam; }
    void SetMonoRam(float v) { m_monoRam = v; }

    /// Stores the three byte counts as megabytes (what Update does with the engine's counters).
    void Sample(std::uint64_t allocatedBytes, std::uint64_t reservedBytes, std::uint64_t monoBytes);

    static void Reflect(engine::TypeBuilder<Performance_RamMonitor>& t);

protected:
    void Update() override;

private:
    float m_allocatedRam = 0;
    float m_reservedRam = 0;
    float m_monoRam = 0;
};

}  // namespace OrvoGames::OrvoConsole::Performance
