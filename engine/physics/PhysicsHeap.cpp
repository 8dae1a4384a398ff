#include "engine/physics/PhysicsHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <mutex>
#include <new>

namespace engine {

namespace {

// Every block starts with a header naming its class, which keeps the payload 16-byte aligned.
constexpr std::size_t kHeader = 16;
constexpr std::uint32_t kDirect = 0xffffffffu;

// Under a sanitizer every request is its own allocation and every block goes back when freed, so
// that an overrun or a use after free in the physics library is reported, not absorbed by a pool.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

struct FreeBlock {
    FreeBlock* next;
};

struct Heap {
    std::mutex mutex;
    std::array<FreeBlock*, PhysicsHeap::kClasses> free{};
    PhysicsHeap::Stats stats;
    bool installed = false;
};

// Never destroyed: Bullet objects of static lifetime in a test may be freed after every static
// destructor has run.
Heap& TheHeap() {
    static Heap* heap = new Heap();
    return *heap;
}

int ClassFor(std::size_t size) {
    for (int i = 0; i < PhysicsHeap::kClasses; ++i)
        if (size + kHeader <= PhysicsHeap::ClassSize(i)) return i;
    return -1;
}

// Blocks for class `i` carved out of one slab (taken under the heap's lock).
void Grow(Heap& heap, int i, std::size_t blocks) {
    const std::size_t size = PhysicsHeap::ClassSize(i);
    auto* slab = static_cast<unsigned char*>(::operator new(size* blocks));
    for (std::size_t b = blocks; b-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(slab + b * size);
        block->next = heap.free[size_t(i)];
        heap.free[size_t(i)] = block;
    }
    heap.stats.held[size_t(i)] += blocks;
}

void* BulletAlloc(std::size_t size) {
    return PhysicsHeap::Allocate(size);
}

void BulletFree(void* p) {
    PhysicsHeap::Free(p);
}

// Installed before main: no Bullet object of this process is ever made with another allocator.
[[maybe_unused]] const bool g_installedAtStart = (PhysicsHeap::Install(), true);

}  // namespace

void PhysicsHeap::Install() {
    Heap& heap = TheHeap();
    {
        std::lock_guard lock(heap.mutex);
        if (heap.installed) return;
        heap.installed = true;
    }
    for (int i = 0; i < kClasses; ++i) Reserve(i, kBudget[size_t(i)]);
    btAlignedAllocSetCustom(&BulletAlloc, &BulletFree);
}

bool PhysicsHeap::pooled() {
    return kPooled;
}

bool PhysicsHeap::installed() {
    Heap& heap = TheHeap();
    std::lock_guard lock(heap.mutex);
    return heap.installed;
}

void* PhysicsHeap::Allocate(std::size_t size) {
    const int i = kPooled ? ClassFor(size) : -1;
    unsigned char* block = nullptr;
    if (i < 0) {
        block = static_cast<unsigned char*>(::operator new(size + kHeader));
        Heap& heap = TheHeap();
        std::lock_guard lock(heap.mutex);
        ++heap.stats.direct;
    } else {
        Heap& heap = TheHeap();
        std::lock_guard lock(heap.mutex);
        // Past the budget: one block at a time, kept afterwards like the others.
        if (!heap.free[size_t(i)]) Grow(heap, i, 1);
        FreeBlock* b = heap.free[size_t(i)];
        heap.free[size_t(i)] = b->next;
        const size_t used = ++heap.stats.inUse[size_t(i)];
        heap.stats.peak[size_t(i)] = std::max(heap.stats.peak[size_t(i)], used);
        block = reinterpret_cast<unsigned char*>(b);
    }
    *reinterpret_cast<std::uint32_t*>(block) = i < 0 ? kDirect : std::uint32_t(i);
    return block + kHeader;
}

void PhysicsHeap::Free(void* p) {
    if (!p) return;
    unsigned char* block = static_cast<unsigned char*>(p) - kHeader;
    const std::uint32_t i = *reinterpret_cast<const std::uint32_t*>(block);
    Heap& heap = TheHeap();
    if (i == kDirect) {
        {
            std::lock_guard lock(heap.mutex);
            --heap.stats.direct;
        }
        ::operator delete(block);
        return;
    }
    std::lock_guard lock(heap.mutex);
    auto* b = reinterpret_cast<FreeBlock*>(block);
    b->next = heap.free[i];
    heap.free[i] = b;
    --heap.stats.inUse[i];
}

void PhysicsHeap::Reserve(int i, std::size_t blocks) {
    if (!kPooled || i < 0 || i >= kClasses) return;
    Heap& heap = TheHeap();
    std::lock_guard lock(heap.mutex);
    if (heap.stats.held[size_t(i)] < blocks) Grow(heap, i, blocks - heap.stats.held[size_t(i)]);
}

PhysicsHeap::Stats PhysicsHeap::stats() {
    Heap& heap = TheHeap();
    std::lock_guard lock(heap.mutex);
    return heap.stats;
}

}  // namespace engine
