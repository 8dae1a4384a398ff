#pragma once
// RoutineScheduler: the running routines of an engine and when each resumes. The frame loop calls
// ResumeFrame after the per-frame updates and ResumeEndOfFrame after rendering. Started routines
// are kept in start order and resumed in that order; nothing is allocated per frame once the list
// has grown.

#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs `routine` at once up to its first wait and keeps it if it has not finished. Returns an
    /// empty handle when it finished at once.
    RoutineHandle Start(Behaviour* owner, Routine routine);
    /// Stops one routine; a routine may stop itself (it ends at its next wait). Unknown handles are
    /// ignored.
    void Stop(RoutineHandle handle);
    /// Stops every routine of `owner`.
    void StopAll(const Behaviour* owner);
    /// Ends every routine (engine shutdown).
    void Clear();

    void ResumeFrame();
    void ResumeEndOfFrame();

    /// How many end-of-frame passes have begun; an end-of-frame wait resumes in the next pass.
    std::uint64_t endOfFramePass() const { return endOfFramePass_; }
    /// Running routines, for tests and diagnostics.
    size_t count() const;
    size_t countFor(const Behaviour* owner) const;

private:
    struct Entry {
        Routine::Handle handle;
        Behaviour* owner = nullptr;
        std::uint32_t id = 0;
        bool stopRequested = false;
    };

    void Resume(size_t index);
    void Finish(size_t index);
    void Compact();
    bool Due(const RoutineWait& w, bool endOfFramePass) const;

    std::vector<Entry> entries_;
    std::uint32_t nextId_ = 1;
    std::uint32_t running_ = 0;  // id of the entry being resumed
    std::uint64_t endOfFramePass_ = 0;
    bool needsCompaction_ = false;
};

}  // namespace engine
