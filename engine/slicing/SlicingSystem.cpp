#include "engine/slicing/SlicingSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/slicing/SliceJob.h"

namespace engine {

SlicingSystem::~SlicingSystem() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void SlicingSystem::Submit(std::shared_ptr<SliceJob> job, std::function<void()> takeUp) {
    {
        std::lock_guard lock(mutex_);
        if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
        queue_.push_back(job);
        running_.push_back(job.get());
    }
    wake_.notify_one();
    pending_.push_back(Pending{std::move(job), Time::frameCount() + 1, std::move(takeUp)});
}

void SlicingSystem::WorkerLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        std::shared_ptr<SliceJob> job = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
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
    // Taken out first: a take-up may ask for a new cut, which waits for the next frame.
    std::vector<Pending> due;
    auto split = std::stable_partition(pending_.begin(), pending_.end(), [&](const Pending& p) {
        return !(allDue || p.frame <= frame);
    });
    std::move(split, pending_.end(), std::back_inserter(due));
    pending_.erase(split, pending_.end());
    for (Pending& p : due) {
        WaitFor(*p.job);
        if (p.takeUp) p.takeUp();
    }
}

}  // namespace engine
