// The memory counters: every operator new counts, live bytes follow allocations and releases, and
// the allocator's figures are consistent with each other.

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "engine/platform/MemoryCounters.h"

namespace {

using engine::MemoryCounters;

TEST(MemoryCounters, CountEveryNewAndTrackLiveBytes) {
    // Both baselines come before the first allocation, and the exact comparisons below rely on
    // nothing else in the process allocating or releasing meanwhile.
    const std::uint64_t count = MemoryCounters::allocationCount();
    const std::uint64_t live = MemoryCounters::trackedBytes();
    auto* block = new std::vector<char>(1 << 20);
    EXPECT_EQ(MemoryCounters::allocationCount(), count + 2) << "the vector and its buffer";
    EXPECT_GE(MemoryCounters::trackedBytes(), live + (1 << 20));
    // Stricter alignment than plain operator new has to give, so make_unique goes through the
    // aligned overload.
    struct alignas(64) Wide {
        char bytes[256];
    };
    auto wide = std::make_unique<Wide>();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide.get()) % 64, 0u);
    EXPECT_EQ(MemoryCounters::allocationCount(), count + 3) << "aligned forms count too";
    delete block;
    wide.reset();
    // Exact equality: each release, the aligned one included, must subtract just what its
    // allocation added.
    EXPECT_EQ(MemoryCounters::trackedBytes(), live);
    void* none = ::operator new(0, std::nothrow);  // a zero-byte request still gets a block
    EXPECT_NE(none, nullptr);
    ::operator delete(none);
}

TEST(MemoryCounters, AllocatorFiguresSeeLargeBlocksAndReadingAllocatesNothing) {
    const MemoryCounters::Figures before = MemoryCounters::Read();
    EXPECT_GE(before.reservedBytes, before.allocatedBytes);
    auto big = std::make_unique<char[]>(64 << 20);
    big[0] = 1;
    // Taken after the 64 MiB block exists, so that the next comparison covers Read() alone.
    const std::uint64_t count = MemoryCounters::allocationCount();
    const MemoryCounters::Figures during = MemoryCounters::Read();
    EXPECT_EQ(MemoryCounters::allocationCount(), count);
    EXPECT_GE(during.allocatedBytes, before.allocatedBytes + (64 << 20));
    EXPECT_GE(during.reservedBytes, during.allocatedBytes);
    EXPECT_GE(during.trackedBytes, before.trackedBytes + (64 << 20));
    big.reset();
    // Only a drop is required, not a return to the earlier figure, as the allocator's own
    // accounting need not match the request to the byte.
    EXPECT_LT(MemoryCounters::allocatedBytes(), during.allocatedBytes);
}

}  // namespace
