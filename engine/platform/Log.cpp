#include "engine/platform/Log.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>

namespace engine {

namespace {

struct Listener {
    int id;
    std::function<void(const LogEntry&)> callback;
};

// Delivery walks an immutable snapshot of the listener list, so a listener may add or remove
// listeners (or another thread may) without invalidating the walk, and taking the snapshot
// allocates nothing.
using ListenerList = std::vector<Listener>;

struct LogState {
    std::mutex mutex;
    LogHistory history{Log::kHistory};
    std::shared_ptr<const ListenerList> listeners = std::make_shared<const ListenerList>();
    int nextId = 1;
    std::atomic<bool> echo{true};
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// Never destroyed: objects torn down at exit may still log, whatever the order of static
// destruction.
LogState& State() {
    static LogState* state = new LogState();
    return *state;
}

// Nesting is per thread: a worker's message is not nested inside whatever the main thread is
// delivering at the same moment.
thread_local int t_depth = 0;
thread_local bool t_notedDepth = false;
// Room for a message of usual length, kept in every entry.
constexpr size_t kUsualLength = 120;
// What the listeners of each nesting depth are given: kept, so that a message shorter than the
// longest before it is handed over without taking anything from the heap. A thread's kept entries
// go before its exit is over, while objects torn down later may still log: those messages get an
// entry of their own (t_entriesGone is trivially destructible, so it can still be read then).
thread_local bool t_entriesGone = false;
struct KeptEntries {
    std::array<LogEntry, Log::kMaxDepth + 1> entries;
    ~KeptEntries() { t_entriesGone = true; }
};
thread_local KeptEntries t_kept;

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    const double realTime =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - state.start).count();

    std::shared_ptr<const ListenerList> listeners;
    {
        std::lock_guard lock(state.mutex);
        state.history.Push(level, message, realTime);
        listeners = state.listeners;
    }

    const bool echo = state.echo.load(std::memory_order_relaxed);
    if (echo) fmt::print(stderr, "[{}] {}\n", LevelName(level), message);

    if (t_depth >= kMaxDepth) {
        if (echo && !t_notedDepth) {
            fmt::print(stderr,
                       "[log] messages logged by listeners nested deeper than {} are not "
                       "delivered to listeners\n",
                       kMaxDepth);
        }
        t_notedDepth = true;
        return;
    }

    LogEntry last;
    LogEntry& entry = t_entriesGone ? last : t_kept.entries[size_t(t_depth)];
    if (entry.message.capacity() < kUsualLength) entry.message.reserve(kUsualLength);
    entry.level = level;
    entry.message.assign(message);
    entry.realTime = realTime;
    ++t_depth;
    for (const Listener& listener : *listeners) {
        try {
            listener.callback(entry);
        } catch (const std::exception& e) {
            if (echo) fmt::print(stderr, "[log] listener {} threw: {}\n", listener.id, e.what());
        } catch (...) {
            if (echo) fmt::print(stderr, "[log] listener {} threw\n", listener.id);
        }
    }
    if (--t_depth == 0) t_notedDepth = false;
}

void Log::WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args args) {
    // Formatted on the stack: a message of usual length takes nothing from the heap.
    fmt::memory_buffer message;
    try {
        fmt::vformat_to(fmt::appender(message), format, args);
    } catch (const std::exception& e) {
        message.clear();
        fmt::format_to(fmt::appender(message), "{} (format error: {})",
                       std::string_view(format.data(), format.size()), e.what());
    }
    Write(level, std::string_view(message.data(), message.size()));
}

LogHistory::LogHistory(std::size_t capacity) : slots_(capacity) {
    // Room for a line of usual length in each entry, taken once when the log is first used.
    for (LogEntry& e : slots_) e.message.reserve(kUsualLength);
}

void LogHistory::Push(LogLevel level, std::string_view message, double realTime) {
    LogEntry* slot = nullptr;
    if (count_ < slots_.size()) {
        slot = &slots_[(head_ + count_++) % slots_.size()];
    } else {
        slot = &slots_[head_];
        head_ = (head_ + 1) % slots_.size();
    }
    slot->level = level;
    slot->message.assign(message);
    slot->realTime = realTime;
}

int Log::AddListener(std::function<void(const LogEntry&)> listener) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    auto next = std::make_shared<ListenerList>(*state.listeners);
    // Ids count up and are not reused, so a stale id cannot remove a newer listener.
    const int id = state.nextId++;
    next->push_back({id, std::move(listener)});
    state.listeners = std::move(next);
    return id;
}

void Log::RemoveListener(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    auto next = std::make_shared<ListenerList>();
    next->reserve(state.listeners->size());
    for (const Listener& listener : *state.listeners) {
        // An unknown id simply yields an equal list.
        if (listener.id != id) next->push_back(listener);
    }
    state.listeners = std::move(next);
}

const LogHistory& Log::History() {
    return State().history;
}

std::vector<LogEntry> Log::CopyHistory() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::vector<LogEntry> copy;
    copy.reserve(state.history.size());
    for (size_t i = 0; i < state.history.size(); ++i) copy.push_back(state.history[i]);
    return copy;
}

void Log::ClearHistory() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.history.Clear();
}

void Log::SetEcho(bool on) {
    // Relaxed order is enough because the flag guards no other data.
    State().echo.store(on, std::memory_order_relaxed);
}

bool Log::echo() {
    return State().echo.load(std::memory_order_relaxed);
}

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enumerators, which then reads as info.
    return "info";
}

}  // namespace engine
