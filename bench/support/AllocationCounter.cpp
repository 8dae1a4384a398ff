/*
 * Counts by difference: a counter stores the running process total when it starts and subtracts it
 * from a later reading, so several can overlap.
 */
#include "bench/support/AllocationCounter.h"

#include "engine/platform/MemoryCounters.h"

namespace bench {

std::uint64_t TotalAllocations() {
    return engine::MemoryCounters::allocationCount();
}

AllocationCounter::AllocationCounter() : start_(TotalAllocations()) {}
std::uint64_t AllocationCounter::count() const {
    return TotalAllocations() - start_;
}
void AllocationCounter::Reset() {
    start_ = TotalAllocations();
}

}  // namespace bench
