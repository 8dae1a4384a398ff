#pragma once
// RoutineFramePool: where routines keep their coroutine frames. A routine's frame (its locals and
// its place) is made when the routine starts and freed when it ends; games start routines all the
// time (a crew member's next pause, a kill, a fade), so frames are kept on free lists by size and
// handed out again instead of going back to the heap. A steady game therefore starts and ends
// routines without allocating. Frames up to kLargest bytes are pooled, in steps of kStep bytes;
// bigger ones come from the heap each time.
//
// Each thread has its own lists (a frame freed on another thread joins that thread's lists), and
// a thread's lists are given back to the heap when it ends. Under AddressSanitizer frames always
// come from the heap, so that a routine used after its end is still reported.

#include <cstddef>

namespace engine {

class RoutineFramePool {
public:
    static constexpr std::size_t kStep = 64;
    static constexpr std::size_t kLargest = 4096;

    static void* Allocate(std::size_t size);
    static void Free(void* frame, std::size_t size) noexcept;
    /// False in builds with AddressSanitizer.
    static bool pooling();
    /// Frames of this thread waiting on its free lists.
    static std::size_t pooledFrames();
    /// Puts frames on this thread's lists until every size class up to `upToSize` bytes holds at
    /// least `frames` of them: the first routine of a kind started in a busy frame (a crew member
    /// hearing a death) then takes one instead of allocating. Nothing in builds without pooling.
    static void Reserve(std::size_t frames, std::size_t upToSize);
};

}  // namespace engine
