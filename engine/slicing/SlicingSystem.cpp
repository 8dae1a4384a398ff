/*
 * Runs slicing jobs on one background thread and hands them back on the main thread, on a frame
 * fixed when the cut was asked for. Submit lists a job three times: in queue_ for the worker, in
 * running_ for waiters and in pending_ for the take-up. mutex_ guards queue_, running_ and stop_;
 * the other lists have no lock and belong to the main thread.
 */
#include "engine/slicing/SlicingSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/slicing/SliceJob.h"

namespace engine {

SlicingSystem::SlicingSystem() {
    // Room for the cuts a busy moment has in flight, so that asking for one grows no list.
    constexpr size_t kInFlight = 16;
    queue_.reserve(kInFlight);
    running_.reserve(kInFlight);
    pending_.reserve(kInFlight);
    due_.reserve(kInFlight);
}

SlicingSystem::~SlicingSystem() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker can't test for work, miss the flag and then sleep
        // through the wake-up below.
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::shared_ptr<SliceJob> SlicingSystem::AcquireJob() {
    if (free_.empty()) return std::make_shared<SliceJob>();
    std::shared_ptr<SliceJob> job = std::move(free_.back());
    free_.pop_back();
    return job;
}

void SlicingSystem::ReleaseJob(std::shared_ptr<SliceJob> job) {
    if (!job) return;
    job->Release();
    free_.push_back(std::move(job));
}

void SlicingSystem::StartWorker() {
    // Both callers hold mutex_ here, so a new thread blocks at its first lock until the job has
    // been queued.
    if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
}

void SlicingSystem::Submit(std::shared_ptr<SliceJob> job) {
    {
        std::lock_guard lock(mutex_);
        StartWorker();
        queue_.push_back(job);
        running_.push_back(job.get());
    }
    wake_.notify_one();
    pending_.push_back(Pending{std::move(job), Time::frameCount() + 1});
}

void SlicingSystem::RunOnWorker(const std::shared_ptr<SliceJob>& job) {
    {
        std::lock_guard lock(mutex_);
        StartWorker();
        queue_.push_back(job);
        running_.push_back(job.get());
    }
    wake_.notify_one();
    WaitFor(*job);
}

void SlicingSystem::WorkerLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        std::shared_ptr<SliceJob> job = std::move(queue_.front());
        queue_.erase(queue_.begin());
        lock.unlock();
        // Runs unlocked so the main thread can queue more cuts meanwhile; the job stays in
        // running_ until it is done, which keeps WaitFor blocking on it.
        job->Run();
        lock.lock();
        running_.erase(std::find(running_.begin(), running_.end(), job.get()));
        done_.notify_all();
    }
}

void SlicingSystem::WaitFor(const SliceJob& job) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] {
        return stop_ || std::find(running_.begin(), running_.end(), &job) == running_.end();
    });
}

void SlicingSystem::WaitForAll() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return stop_ || running_.empty(); });
}

void SlicingSystem::BeforeUpdate() {
    TakeUp(false);
}

void SlicingSystem::Flush() {
    TakeUp(true);
}

void SlicingSystem::TakeUp(bool allDue) {
    if (pending_.empty()) return;
    const int frame = Time::frameCount();
    // Taken out first, in order: a take-up may ask for a new cut, which waits for the next frame.
    // The list is kept between take-ups (swapped out, so a take-up that flushes finds it empty).
    std::vector<Pending> due;
    due.swap(due_);
    size_t kept = 0;
    for (size_t i = 0; i < pending_.size(); ++i) {
        if (allDue || pending_[i].frame <= frame)
            due.push_back(std::move(pending_[i]));
        else
            pending_[kept++] = std::move(pending_[i]);
    }
    // With cuts for frames 8 and 9 pending at frame 8, the first went to due and the second moved
    // down to slot 0, so one entry stays.
    pending_.resize(kept);
    for (Pending& p : due) {
        WaitFor(*p.job);
        if (p.job->takeUp) p.job->takeUp(*p.job);
        ReleaseJob(std::move(p.job));
    }
    due.clear();
    // A nested take-up may already have put its own list in due_; the roomier of the two is kept.
    if (due_.capacity() < due.capacity()) due_.swap(due);
}

}  // namespace engine
