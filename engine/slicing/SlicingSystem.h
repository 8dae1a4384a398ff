#pragma once
// SlicingSystem: the slicing kit's worker thread and its hand-over to the main thread. Cuts are
// queued with Submit and run one after another on a single worker thread (started on the first
// cut). A cut is taken up at the start of the frame after the one it was asked for — waiting there
// for the worker if it is late — and never on whichever frame the worker happens to finish, so that
// replays with a fixed time step stay the same frame for frame.
//
// Jobs come from the system (AcquireJob) and go back to it once taken up, keeping their storage:
// steady play cuts into jobs made, and warmed, ahead.
//
// Reached through Engine::Current().GetOrAddSystem<SlicingSystem>(). Destroying it (with the
// engine) lets the worker finish its current cut and stops it; cuts not taken up are dropped.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

struct SliceJob;

class SlicingSystem : public EngineSystem {
public:
    SlicingSystem();
    ~SlicingSystem() override;

    /// A job to fill in: a kept one when there is one (with its storage), else a new one.
    std::shared_ptr<SliceJob> AcquireJob();
    /// Gives a job back for later cuts; the worker must be done with it.
    void ReleaseJob(std::shared_ptr<SliceJob> job);
    /// Jobs kept for later cuts.
    size_t keptJobs() const { return free_.size(); }

    /// Queues `job` for the worker; its take-up runs on the main thread at the start of the next
    /// frame, once the worker is done with it, and the job then goes back to the system.
    void Submit(std::shared_ptr<SliceJob> job);
    /// Runs `job` on the worker thread now and waits for it, with no take-up: a trial cut that
    /// warms the worker's own working lists along with the job's.
    void RunOnWorker(const std::shared_ptr<SliceJob>& job);
    /// Blocks until the worker is done with `job` (at once when it is not queued).
    void WaitFor(const SliceJob& job);
    /// Blocks until the worker has nothing left to cut (the cuts are taken up as usual).
    void WaitForAll();
    /// Cuts asked for and not yet taken up.
    int inFlight() const { return int(pending_.size()); }

    /// Takes up the cuts that are due.
    void BeforeUpdate() override;
    /// Runs every cut in flight to completion and takes them up now (tools, tests, shutdown).
    void Flush();

private:
    struct Pending {
        std::shared_ptr<SliceJob> job;
        int frame = 0;
    };
    void StartWorker();
    void WorkerLoop();
    void TakeUp(bool allDue);

    std::vector<Pending> pending_;                 // main thread only
    std::vector<Pending> due_;                     // main thread only, kept between take-ups
    std::vector<std::shared_ptr<SliceJob>> free_;  // main thread only

    std::mutex mutex_;
    std::condition_variable wake_;  // the worker: work or stop
    std::condition_variable done_;  // waiters: a job finished
    // Jobs waiting for the worker, oldest first (a few at most: a vector keeps its room, where a
    // deque would make and free blocks as it moves along).
    std::vector<std::shared_ptr<SliceJob>> queue_;
    std::vector<const SliceJob*> running_;  // queued or being cut
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace engine
