#pragma once
// PhysicsHeap: where the physics library takes its memory from.
//
// Bullet allocates as play goes on: a collision algorithm and its pair cache when two bodies start
// to touch, a contact manifold, broadphase tree nodes, a piece's convex hull. Left to the C
// library, each of those is a heap call in the middle of a frame. Install() routes every Bullet
// allocation through this heap instead: blocks of a few size classes (powers of two from 32 bytes
// to 4 MB) kept on free lists, so that memory given back is handed out again, and a budget of
// blocks of each class is made when the heap is installed (Reserve, kBudget) — what a level's
// busiest moments need (crew pieces landing, a ragdoll falling among others), so that steady play
// takes nothing new from the heap. A class whose budget runs out takes more blocks from the heap
// (through operator new, so the engine's allocation counter sees them) and keeps them. Requests
// above the largest class go to operator new and back directly.
//
// Blocks are never given back to the system while the process lives: the heap holds the most
// physics memory the game has ever used at once. Thread-safe (a mutex): the main thread does
// nearly all physics work, but nothing forbids another thread to make a shape.
//
// Install() is idempotent and must come before the first Bullet object is made: it runs while the
// program starts (and PhysicsWorld's constructor calls it again); the allocator is never changed
// afterwards, since Bullet frees memory with the allocator of the moment.

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

class PhysicsHeap {
public:
    static constexpr int kClasses = 18;
    /// Block size of class `i` (header included): 32 << i bytes, 32 bytes to 4 MB.
    static constexpr std::size_t ClassSize(int i) { return std::size_t(32) << i; }
    /// Blocks of each class made at installation: about four times what the largest level uses at
    /// its busiest, and the large blocks a cut piece's convex hull takes while it is computed
    /// (some 5 MB for a crew member's half, given back when the hull is done). About 10 MB of
    /// address space, most of it touched only by the first cut.
    static constexpr std::array<std::size_t, kClasses> kBudget = {
        256, 1024, 2048, 512, 128, 512, 128, 32, 16, 12, 8, 8, 2, 2, 1, 1, 1, 1};

    struct Stats {
        std::array<std::size_t, kClasses> held{};   // blocks made, free or in use
        std::array<std::size_t, kClasses> inUse{};  // blocks handed out now
        std::array<std::size_t, kClasses> peak{};   // the most handed out at once
        std::size_t direct = 0;                     // requests above the largest class, live
    };

    /// Routes Bullet's allocations here and makes the budget (once per process).
    static void Install();
    static bool installed();
    /// False under a sanitizer: every request is then its own allocation (see the .cpp).
    static bool pooled();

    /// A block of at least `size` bytes, 16-byte aligned.
    static void* Allocate(std::size_t size);
    /// Gives a block from Allocate back (null is ignored).
    static void Free(void* p);
    /// Makes blocks until class `i` holds at least `blocks` of them.
    static void Reserve(int i, std::size_t blocks);

    static Stats stats();
};

}  // namespace engine
