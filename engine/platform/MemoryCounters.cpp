/*
 * Replaces the global operator new and delete with versions built on malloc, aligned_alloc and
 * free, and keeps two process-wide counters beside them. The allocating forms reach Track, which
 * counts the block; the deleting forms reach Release, which takes its size off again and frees it.
 * The readers at the end report these counters and the figures mallinfo2 gives for the whole
 * allocator, so a direct malloc shows in the allocator's figures but not in the tracked ones.
 */
#include "engine/platform/MemoryCounters.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Both counters are constant-initialized, so they are ready when static constructors elsewhere
// call operator new. This one never goes down, and failed allocations are not counted.
std::atomic<std::uint64_t> g_allocations{0};
std::atomic<std::int64_t> g_liveBytes{0};

void* Track(void* p) {
    if (p) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        // Counts the block's usable size, which may exceed the request, because Release can ask
        // for that same figure again without being told a size.
        g_liveBytes.fetch_add(std::int64_t(malloc_usable_size(p)), std::memory_order_relaxed);
    }
    return p;
}

void Release(void* p) noexcept {
    if (!p) return;
    // The size must be read before free, after which the block may no longer be examined.
    g_liveBytes.fetch_sub(std::int64_t(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

void* Allocate(std::size_t size) {
    // malloc(0) may return null, which operator new would report as bad_alloc, so an empty request
    // takes one byte.
    return Track(std::malloc(size ? size : 1));
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    // Raises small alignments to pointer size. With alignment 32, a size of 33 then becomes (33 +
    // 31) / 32 * 32 = 64.
    const std::size_t a =
        std::size_t(alignment) < sizeof(void*) ? sizeof(void*) : std::size_t(alignment);
    // aligned_alloc wants a multiple of the alignment.
    const std::size_t rounded = ((size ? size : 1) + a - 1) / a * a;
    return Track(std::aligned_alloc(a, rounded));
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return operator new(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
// Memory from aligned_alloc goes back through plain free, so the alignment is not needed here.
void operator delete(void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(p);
}

namespace engine {

MemoryCounters::Figures MemoryCounters::Read() {
    const struct mallinfo2 info = mallinfo2();
    Figures f;
    f.allocatedBytes = std::uint64_t(info.uordblks) + std::uint64_t(info.hblkhd);
    f.reservedBytes = std::uint64_t(info.arena) + std::uint64_t(info.hblkhd);
    f.trackedBytes = trackedBytes();
    return f;
}

std::uint64_t MemoryCounters::allocatedBytes() {
    const struct mallinfo2 info = mallinfo2();
    return std::uint64_t(info.uordblks) + std::uint64_t(info.hblkhd);
}

std::uint64_t MemoryCounters::reservedBytes() {
    const struct mallinfo2 info = mallinfo2();
    return std::uint64_t(info.arena) + std::uint64_t(info.hblkhd);
}

std::uint64_t MemoryCounters::trackedBytes() {
    const std::int64_t live = g_liveBytes.load(std::memory_order_relaxed);
    // A negative total would turn into a huge unsigned number, so it reads as 0.
    return live > 0 ? std::uint64_t(live) : 0;
}

std::uint64_t MemoryCounters::allocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

}  // namespace engine
