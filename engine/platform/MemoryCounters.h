#pragma once
// MemoryCounters: the process's memory figures, as byte counts, for the performance overlay and the
// benchmarks.
//
//   allocatedBytes  bytes the C library's allocator has handed out and not yet taken back (its
//                   in-use small blocks plus its directly mapped large blocks, from mallinfo2);
//   reservedBytes   bytes the allocator holds from the system (its arenas plus the mapped blocks):
//                   always at least allocatedBytes;
//   trackedBytes    bytes live through the C++ operator new of this program (the engine's and the
//                   game's own objects, strings and containers, and the blocks the physics
//                   library's memory comes from, see PhysicsHeap): what "script memory" means here;
//   allocationCount operator new calls since the process started, whatever their size (the
//                   benchmarks' and the overlay tests' allocation counter).
//
// The tracked figures come from this engine's replacement of the global operator new and delete
// (every form, aligned ones included), which adds a relaxed atomic increment and the allocator's
// usable size of the block to each call. A program gets the replacement whenever it links anything
// that reads these counters. Reading any counter allocates nothing.

#include <cstdint>

namespace engine {

class MemoryCounters {
public:
    struct Figures {
        std::uint64_t allocatedBytes = 0;
        std::uint64_t reservedBytes = 0;
        std::uint64_t trackedBytes = 0;
    };
    /// The three byte figures at once (one walk of the allocator's statistics).
    static Figures Read();

    static std::uint64_t allocatedBytes();
    static std::uint64_t reservedBytes();
    static std::uint64_t trackedBytes();
    static std::uint64_t allocationCount();
};

}  // namespace engine
