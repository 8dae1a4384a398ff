#pragma once
// AllocationCounter: counts heap allocations made through operator new (the engine's
// MemoryCounters), so benchmarks can report allocations per iteration next to their timings.
//
//     bench::AllocationCounter counter;       // starts counting from zero
//     ... the measured work ...
//     state.counters["allocs/frame"] = double(counter.count()) / frames;

#include <cstdint>

namespace bench {

class AllocationCounter {
public:
    AllocationCounter();
    /// Allocations since construction (or the last Reset).
    std::uint64_t count() const;
    void Reset();

private:
    std::uint64_t start_;
};

/// All allocations of the process so far.
std::uint64_t TotalAllocations();

}  // namespace bench
