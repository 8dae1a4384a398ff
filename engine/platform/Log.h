#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// One logged message as listeners and the history see it.
struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
    double realTime = 0;  // seconds of real (unscaled) time since the log was first used
};

// The last entries logged, oldest first, in a ring of kept entries: once each has held a message
// as long as a new one, logging takes nothing from the heap.
class LogHistory {
public:
    explicit LogHistory(std::size_t capacity);
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    /// The i-th oldest entry.
    const LogEntry& operator[](std::size_t i) const { return slots_[(head_ + i) % slots_.size()]; }
    const LogEntry& front() const { return (*this)[0]; }
    const LogEntry& back() const { return (*this)[count_ - 1]; }
    /// Copies `message` into the next entry, dropping the oldest when the ring is full.
    void Push(LogLevel level, std::string_view message, double realTime);
    void Clear() { head_ = count_ = 0; }

private:
    std::vector<LogEntry> slots_;
    std::size_t head_ = 0, count_ = 0;
};

// The engine's log: every subsystem and the game report through it.
//
//   Log::Info("scene {} loaded", index);     // fmt-style, checked at compile time
//   Log::Warning(textFromAFile);             // a plain string is never parsed as a format
//
// Each message goes, in this order, to the bounded history, to stderr (when echo is on) and to the
// listeners in the order they were added.
//
// Listeners:
// - AddListener returns an id for RemoveListener (ids are never reused; removing an unknown id
//   does nothing).
// - A listener added or removed while a message is being delivered takes effect from the next
//   message: the message in flight still reaches exactly the listeners there were when it was
//   logged.
// - A listener that throws is skipped: the exception is noted on stderr (when echo is on), the
// other
//   listeners still get the message, and nothing is thrown back to the code that logged.
// - A listener may log. Such nested messages are delivered too, down to a nesting depth of
//   kMaxDepth (the message logged by ordinary code is depth 1). Deeper ones still go to the history
//   and stderr but not to listeners, which breaks a listener that logs what it receives out of an
//   endless loop; one note on stderr says so.
//
// Threads: the main thread is the norm, but any thread may log; the history and the listener list
// are guarded by a mutex. Listeners run on the thread that logged, so a listener that must see
// worker messages has to be thread-safe itself. History() hands out the history itself and is for
// the main thread while no worker logs; CopyHistory() is safe at any time.
class Log {
public:
    static constexpr std::size_t kHistory = 512;
    static constexpr int kMaxDepth = 4;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    template <typename... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        WriteFormatted(LogLevel::Info, format, fmt::make_format_args(args...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        WriteFormatted(LogLevel::Warning, format, fmt::make_format_args(args...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        WriteFormatted(LogLevel::Error, format, fmt::make_format_args(args...));
    }

    // Logs at a level chosen at run time (the frame loop's failing callbacks, forwarded messages).
    static void Write(LogLevel level, std::string_view message);

    static int AddListener(std::function<void(const LogEntry&)> listener);
    static void RemoveListener(int id);

    // The last kHistory entries, oldest first.
    static const LogHistory& History();
    static std::vector<LogEntry> CopyHistory();
    static void ClearHistory();

    // Echo to stderr as "[info] message", "[warning] message", "[error] message". On by default;
    // tests turn it off to stay quiet. With echo off the log writes nothing at all to stderr.
    static void SetEcho(bool on);
    static bool echo();

    // "info", "warning" or "error", as the echo writes them.
    static std::string_view LevelName(LogLevel level);

private:
    // Formatting lives out of line so that each call site instantiates only a thin wrapper; a
    // format error (possible only with fmt::runtime) is logged instead of thrown.
    static void WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args args);
};

}  // namespace engine
