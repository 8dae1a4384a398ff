/*
 * Keeps started coroutines in one list and resumes each when its wait is over. Start runs a
 * routine at once to its first wait; after that ResumeFrame and ResumeEndOfFrame ask Due about
 * each live entry and continue it through Resume. An ended routine loses its handle but keeps its
 * slot until Compact, so indexes held by loops further up the call stack stay valid. running_
 * names the routine executing now, which the stopping calls treat differently from a suspended
 * one.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameProfiler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

// Takes over the coroutine's frame. The returned handle is empty when the routine was invalid or
// ended during its first run, so a non-empty one names a routine that is waiting.
RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine.valid()) return {};
    entries_.push_back(Entry{routine.Release(), owner, nextId_++, false});
    std::uint32_t id = entries_.back().id;
    Resume(entries_.size() - 1);
    // The entry may already be gone (finished or stopped at once).
    for (const Entry& e : entries_)
        if (e.id == id && e.handle) return RoutineHandle{id};
    return {};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id != handle.id || !entries_[i].handle) continue;
        // A coroutine can't be destroyed while its own code executes, so stopping itself only sets
        // a flag; Resume acts on it once the routine suspends.
        if (entries_[i].id == running_)
            entries_[i].stopRequested = true;
        else
            Finish(i);
        return;
    }
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].owner != owner || !entries_[i].handle) continue;
        if (entries_[i].id == running_)
            entries_[i].stopRequested = true;
        else
            Finish(i);
    }
}

void RoutineScheduler::Clear() {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].handle && entries_[i].id != running_) Finish(i);
    Compact();
}

bool RoutineScheduler::Due(const RoutineWait& w, bool endOfFramePass) const {
    // A wait stamped with pass 5 is due in pass 6, while one begun during pass 6 carries 6 and
    // holds until pass 7.
    if (endOfFramePass) return w.kind == WaitKind::EndOfFrame && w.endOfFramePass < endOfFramePass_;
    // A wait begun in frame 10 is looked at from frame 11 on, so even a wait of zero seconds gives
    // up the rest of its frame.
    if (w.kind == WaitKind::EndOfFrame || Time::frameCount() <= w.frame) return false;
    switch (w.kind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            return Time::timeAsDouble() >= w.until;
        case WaitKind::SecondsRealtime:
            return Time::realtimeSinceStartupAsDouble() >= w.until;
        case WaitKind::Until:
            return !w.predicate || w.predicate();
        default:
            return true;
    }
}

void RoutineScheduler::ResumeFrame() {
    // Routines started during this pass have already run to their first wait; they wait for the
    // next.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        // A routine resumed earlier in this loop may have stopped this one, leaving an empty slot.
        if (!entries_[i].handle) continue;
        bool due = false;
        try {
            due = Due(entries_[i].handle.promise().wait, false);
        } catch (const std::exception& e) {
            Log::Error("a routine's wait condition failed: {}", e.what());
            Finish(i);
            continue;
        }
        if (due) Resume(i);
    }
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++endOfFramePass_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i)
        if (entries_[i].handle && Due(entries_[i].handle.promise().wait, true)) Resume(i);
    Compact();
}

void RoutineScheduler::Resume(size_t index) {
    const std::uint32_t id = entries_[index].id;
    Routine::Handle handle = entries_[index].handle;
    Routine::promise_type& root = handle.promise();
    root.wait.kind = WaitKind::None;
    // Resume nests when a routine starts another, so the outer id is put back afterwards; it is 0
    // only when no routine runs.
    const std::uint32_t outer = running_;
    running_ = id;
    // Before the first run no leaf is set, and the outermost coroutine itself is resumed.
    Routine::Handle leaf = root.leaf ? root.leaf : handle;
    {
        const Behaviour* owner = entries_[index].owner;
        ProfileScope scope(owner ? typeid(*owner) : typeid(RoutineScheduler));
        leaf.resume();
    }
    running_ = outer;
    // Starting routines from inside this one may have grown the list: find the entry again.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id != id) continue;
        if (root.finished || entries_[i].stopRequested) {
            if (root.finished && root.error) {
                try {
                    std::rethrow_exception(root.error);
                } catch (const std::exception& e) {
                    const Behaviour* owner = entries_[i].owner;
                    Log::Error("a routine of {} on \"{}\" failed: {}",
                               owner ? owner->GetType().name() : std::string("?"),
                               owner && owner->gameObject() ? owner->gameObject()->name() : "?",
                               e.what());
                } catch (...) {
                    Log::Error("a routine failed with an unknown exception");
                }
            }
            Finish(i);
        }
        return;
    }
}

void RoutineScheduler::Finish(size_t index) {
    // The slot is emptied before destroy, since destructors of the routine's locals may call back
    // into the scheduler and must find it ended.
    Routine::Handle h = std::exchange(entries_[index].handle, {});
    needsCompaction_ = true;
    if (h) h.destroy();
}

void RoutineScheduler::Compact() {
    // Erasing shifts later entries, so it waits until no Resume is under way.
    if (!needsCompaction_ || running_ != 0) return;
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.handle; }),
        entries_.end());
    needsCompaction_ = false;
}

size_t RoutineScheduler::count() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.handle; });
}

size_t RoutineScheduler::countFor(const Behaviour* owner) const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [owner](const Entry& e) { return e.handle && e.owner == owner; });
}

}  // namespace engine
