/*
 * Stamps each message with a time, keeps it in a bounded history, echoes it to stderr if echo is
 * on and hands it to the listeners. WriteFormatted builds the text and ends in Write, which does
 * the rest on the calling thread. Adding or removing a listener swaps in a new list instead of
 * editing the one that a delivery may be walking.
 */
#include "engine/platform/Log.h"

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

// The mutex guards history, listeners and nextId, while echo is atomic and read without it. Times
// count from the first use of the log, when this state is created.
struct LogState {
    std::mutex mutex;
    std::deque<LogEntry> history;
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
// Limits the nesting note to one per outermost delivery on this thread.
thread_local bool t_notedDepth = false;

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    const double realTime =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - state.start).count();

    std::shared_ptr<const ListenerList> listeners;
    LogEntry entry{level, std::string(message), realTime};
    {
        // The lock covers only the history and the snapshot. Holding it during callbacks would
        // deadlock a listener that logs, as std::mutex is not recursive.
        std::lock_guard lock(state.mutex);
        if (state.history.size() >= kHistory) state.history.pop_front();
        state.history.push_back(entry);
        listeners = state.listeners;
    }

    const bool echo = state.echo.load(std::memory_order_relaxed);
    if (echo) fmt::print(stderr, "[{}] {}\n", LevelName(level), message);

    // This check stops a listener that logs from its own callback from recursing without end. The
    // message is already in the history and echoed by now; only delivery is skipped.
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

    ++t_depth;
    // A listener removed during this walk may still get this entry, and one added during it starts
    // with a later message.
    for (const Listener& listener : *listeners) {
        // Catching here lets the remaining listeners run and keeps the depth count balanced.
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
    std::string message;
    try {
        message = fmt::vformat(format, args);
    } catch (const std::exception& e) {
        // A bad format string still leaves a trace: its raw text is logged together with the
        // error.
        message = fmt::format("{} (format error: {})",
                              std::string_view(format.data(), format.size()), e.what());
    }
    Write(level, message);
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

const std::deque<LogEntry>& Log::History() {
    return State().history;
}

std::vector<LogEntry> Log::CopyHistory() {
    LogState& state = State();
    // Copying under the lock keeps writes from other threads from changing the deque midway.
    std::lock_guard lock(state.mutex);
    return {state.history.begin(), state.history.end()};
}

void Log::ClearHistory() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.history.clear();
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
