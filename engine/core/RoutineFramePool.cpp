#include "engine/core/RoutineFramePool.h"

#include <algorithm>

#include <new>
#include <utility>

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif
#else
constexpr bool kPooling = true;
#endif

constexpr std::size_t kClasses = RoutineFramePool::kLargest / RoutineFramePool::kStep;

// A free frame holds the link to the next one of its size in its first bytes.
struct FreeFrame {
    FreeFrame* next;
};

// Set when this thread's lists are gone: a routine ended by a thread-local object destroyed
// after them (at the thread's or the program's end) gives its frame straight back to the heap.
thread_local bool t_listsGone = false;

struct Lists {
    FreeFrame* heads[kClasses] = {};
    std::size_t live[kClasses] = {};  // frames handed out and not yet given back, per class
    std::size_t count = 0;
    ~Lists() {
        t_listsGone = true;
        for (FreeFrame*& head : heads)
            while (head) ::operator delete(std::exchange(head, head->next));
    }
};

Lists& ThreadLists() {
    thread_local Lists lists;
    return lists;
}

bool Pooled(std::size_t size) {
    return kPooling && size != 0 && size <= RoutineFramePool::kLargest && !t_listsGone;
}

// Sizes 1..kStep share class 0, and so on; the block made for a class has the class's full size.
std::size_t ClassOf(std::size_t size) {
    return (size - 1) / RoutineFramePool::kStep;
}

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    if (!Pooled(size)) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    Lists& lists = ThreadLists();
    if (!lists.heads[c]) {
        // Out of frames of this size: as many again as are in use join the list, so that a
        // crowd of routines that slowly grows (more crew members pausing at once than ever
        // before) reaches its peak in a few steps instead of allocating at every new high.
        const std::size_t more = lists.live[c] > 0 ? lists.live[c] : 1;
        for (std::size_t i = 0; i < more; ++i) {
            auto* f = static_cast<FreeFrame*>(::operator new((c + 1) * kStep));
            f->next = lists.heads[c];
            lists.heads[c] = f;
            ++lists.count;
        }
    }
    FreeFrame* frame = lists.heads[c];
    lists.heads[c] = frame->next;
    --lists.count;
    ++lists.live[c];
    return frame;
}

void RoutineFramePool::Free(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (!Pooled(size)) {
        ::operator delete(frame);
        return;
    }
    Lists& lists = ThreadLists();
    auto* f = static_cast<FreeFrame*>(frame);
    const std::size_t c = ClassOf(size);
    // A frame made on another thread joins this one's lists without having been counted here.
    if (lists.live[c] > 0) --lists.live[c];
    f->next = lists.heads[c];
    lists.heads[c] = f;
    ++lists.count;
}

void RoutineFramePool::Reserve(std::size_t frames, std::size_t upToSize) {
    if (!kPooling || t_listsGone || upToSize == 0) return;
    Lists& lists = ThreadLists();
    const std::size_t classes = ClassOf(std::min(upToSize, kLargest)) + 1;
    for (std::size_t c = 0; c < classes; ++c) {
        std::size_t waiting = 0;
        for (const FreeFrame* f = lists.heads[c]; f && waiting < frames; f = f->next) ++waiting;
        for (; waiting < frames; ++waiting) {
            auto* f = static_cast<FreeFrame*>(::operator new((c + 1) * kStep));
            f->next = lists.heads[c];
            lists.heads[c] = f;
            ++lists.count;
        }
    }
}

bool RoutineFramePool::pooling() {
    return kPooling;
}

std::size_t RoutineFramePool::pooledFrames() {
    return ThreadLists().count;
}

}  // namespace engine
