// The physics heap: Bullet's memory comes from kept blocks, so that bodies meeting and parting in
// play take nothing new from the heap.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsHeap.h"
#include "engine/platform/MemoryCounters.h"
#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using engine::PhysicsHeap;
using physics_test::PhysicsTest;

// Under a sanitizer the heap hands every request to the sanitizer's allocator.
const bool kPooled = PhysicsHeap::pooled();

TEST(PhysicsHeap, BlocksGivenBackAreHandedOutAgainWithoutTakingFromTheHeap) {
    if (!kPooled) GTEST_SKIP() << "no pooling under a sanitizer";
    ASSERT_TRUE(PhysicsHeap::installed()) << "installed as the program starts";
    const PhysicsHeap::Stats start = PhysicsHeap::stats();
    std::vector<void*> blocks;
    blocks.reserve(PhysicsHeap::kClasses);
    const std::uint64_t before = engine::MemoryCounters::allocationCount();
    // A size of every class, each block aligned for Bullet's vectors and writable in full.
    for (int i = 0; i < PhysicsHeap::kClasses; ++i) {
        const std::size_t size = PhysicsHeap::ClassSize(i) - 16;
        void* p = PhysicsHeap::Allocate(size);
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << size;
        std::fill_n(static_cast<unsigned char*>(p), size, 0xab);
        blocks.push_back(p);
    }
    EXPECT_EQ(engine::MemoryCounters::allocationCount(), before) << "all within the budget";
    const PhysicsHeap::Stats busy = PhysicsHeap::stats();
    for (int i = 0; i < PhysicsHeap::kClasses; ++i)
        EXPECT_EQ(busy.inUse[size_t(i)], start.inUse[size_t(i)] + 1) << i;
    void* last = blocks.back();
    for (void* p : blocks) PhysicsHeap::Free(p);
    EXPECT_EQ(PhysicsHeap::Allocate(PhysicsHeap::ClassSize(PhysicsHeap::kClasses - 1) - 16), last)
        << "the block freed last comes back first";
    PhysicsHeap::Free(last);
    EXPECT_EQ(PhysicsHeap::stats().inUse, start.inUse);
    PhysicsHeap::Free(nullptr);
}

TEST(PhysicsHeap, RequestsBeyondTheBudgetAndTheLargestClassStillServe) {
    const std::size_t big = PhysicsHeap::ClassSize(PhysicsHeap::kClasses - 1) * 4;
    auto* p = static_cast<unsigned char*>(PhysicsHeap::Allocate(big));
    std::fill_n(p, big, 0x5a);
    EXPECT_EQ(PhysicsHeap::stats().direct, kPooled ? 1u : 0u);
    PhysicsHeap::Free(p);
    EXPECT_EQ(PhysicsHeap::stats().direct, 0u);

    // Past a class's budget the heap grows by a block and keeps it.
    const int last = PhysicsHeap::kClasses - 1;
    const std::size_t budget = PhysicsHeap::stats().held[size_t(last)];
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < budget + 2; ++i)
        blocks.push_back(PhysicsHeap::Allocate(PhysicsHeap::ClassSize(last) - 16));
    if (kPooled) {
        EXPECT_GE(PhysicsHeap::stats().held[size_t(last)], budget + 2);
    }
    for (void* b : blocks) PhysicsHeap::Free(b);
}

// What a world does with bodies goes through the heap.
TEST_F(PhysicsTest, AWorldsBulletObjectsLiveInThePhysicsHeap) {
    if (!kPooled) GTEST_SKIP() << "no pooling under a sanitizer";
    const PhysicsHeap::Stats before = PhysicsHeap::stats();
    Body(*Box("Crate", engine::Vector3(0, 1, 0)));
    Box("Floor", engine::Vector3(0, 0, 0), engine::Vector3(10, 1, 10));
    engine_->RunFrames(5);
    std::size_t more = 0;
    const PhysicsHeap::Stats after = PhysicsHeap::stats();
    for (int i = 0; i < PhysicsHeap::kClasses; ++i)
        more += after.inUse[size_t(i)] - std::min(after.inUse[size_t(i)], before.inUse[size_t(i)]);
    EXPECT_GT(more, 0u);
}

}  // namespace
