/*
 * Exercises the static Log interface: delivery to listeners, nested logging, the echo to stderr,
 * the bounded history, heap use and logging from several threads. Log's state belongs to the whole
 * process, so the fixture turns the echo off and clears the history around each test, and takes
 * back the listeners registered through it. A test registers listeners with Listen or Record,
 * logs, and then compares what they collected, the captured stderr or the history with the
 * expected text.
 */
#include "engine/platform/Log.h"

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/MemoryCounters.h"

namespace engine {
namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearHistory();
    }
    void TearDown() override {
        // Listeners capture locals of the test body by reference, and those are gone by now, so
        // nothing may log before this loop has run. Some ids were already removed by the test
        // itself, so removing an id twice must be harmless.
        for (int id : _ids) Log::RemoveListener(id);
        Log::SetEcho(false);
        Log::ClearHistory();
    }

    // Adds a listener that the fixture removes again, so that tests do not leak into each other.
    int Listen(std::function<void(const LogEntry&)> listener) {
        const int id = Log::AddListener(std::move(listener));
        _ids.push_back(id);
        return id;
    }

    // A listener that appends "<tag>:<message>" to `received`.
    int Record(const std::string& tag) {
        return Listen(
            [this, tag](const LogEntry& e) { received.push_back(tag + ":" + e.message); });
    }

    std::vector<std::string> received;

private:
    std::vector<int> _ids;
};

TEST_F(LogTest, ListenersGetEveryMessageInTheOrderTheyWereAdded) {
    std::vector<LogEntry> entries;
    Record("a");
    const int b = Record("b");
    Listen([&](const LogEntry& e) { entries.push_back(e); });

    Log::Info("one");
    Log::Warning("two {} {}", 2, "x");
    Log::RemoveListener(b);
    Log::Error("three");

    EXPECT_EQ(received,
              (std::vector<std::string>{"a:one", "b:one", "a:two 2 x", "b:two 2 x", "a:three"}));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].level, LogLevel::Info);
    EXPECT_EQ(entries[1].level, LogLevel::Warning);
    EXPECT_EQ(entries[2].level, LogLevel::Error);
    // Less-or-equal, because both messages may fall on the same clock reading.
    EXPECT_LE(entries[0].realTime, entries[2].realTime);
}

TEST_F(LogTest, ListenerChangesDuringDeliveryTakeEffectFromTheNextMessage) {
    int b = 0;
    bool changed = false;
    // Registered before "b" so that it runs first and removes "b" while the first message is still
    // on its way there. It captures b by reference because the id is assigned only after this
    // call. The changed flag stops the second message from adding another "late".
    Listen([&](const LogEntry& e) {
        received.push_back("a:" + e.message);
        if (!changed) {
            changed = true;
            Log::RemoveListener(b);
            Record("late");
        }
    });
    b = Record("b");

    Log::Info("first");
    Log::Info("second");

    // "b" still gets "first" although it was removed during that delivery, and "late" starts with
    // "second".
    EXPECT_EQ(received,
              (std::vector<std::string>{"a:first", "b:first", "a:second", "late:second"}));
}

TEST_F(LogTest, AThrowingListenerIsSkippedAndTheOthersStillRun) {
    int calls = 0;
    Listen([](const LogEntry&) { throw std::runtime_error("listener fault"); });
    // An int does not derive from std::exception, so a handler for that type alone would let this
    // one escape.
    Listen([](const LogEntry&) { throw 42; });
    Record("after");
    Listen([&](const LogEntry&) { ++calls; });

    EXPECT_NO_THROW(Log::Error("boom"));
    EXPECT_NO_THROW(Log::Info("again"));

    EXPECT_EQ(received, (std::vector<std::string>{"after:boom", "after:again"}));
    EXPECT_EQ(calls, 2);
}

TEST_F(LogTest, MessagesLoggedByListenersAreDeliveredDownToTheDepthLimit) {
    int calls = 0;
    // Each delivery logs again, so only the depth limit ends the recursion.
    Listen([&](const LogEntry& e) {
        ++calls;
        Log::Info("re: {}", e.message);
    });

    testing::internal::CaptureStderr();
    Log::SetEcho(true);
    Log::Info("start");
    Log::SetEcho(false);
    const std::string err = testing::internal::GetCapturedStderr();

    // The outer message and three nested ones reach the listener; the fifth is recorded only.
    EXPECT_EQ(calls, Log::kMaxDepth);
    const auto history = Log::CopyHistory();
    ASSERT_EQ(history.size(), static_cast<std::size_t>(Log::kMaxDepth) + 1);
    // Four prefixes mark the fifth message: "start" was delivered at depth one, "re: re: re:
    // start" at depth four, and the reply to that went to the history without reaching the
    // listener.
    EXPECT_EQ(history.back().message, "re: re: re: re: start");
    size_t notes = 0;
    // Counts the "[log]" marks in the captured text; the whole chain may produce just one.
    for (size_t at = err.find("[log]"); at != std::string::npos; at = err.find("[log]", at + 1)) {
        ++notes;
    }
    EXPECT_EQ(notes, 1u) << err;

    // The limit is per chain: the next message from ordinary code is delivered again.
    calls = 0;
    Log::Info("next");
    EXPECT_EQ(calls, Log::kMaxDepth);
}

TEST_F(LogTest, EchoWritesOneLinePerMessageAndPlainTextIsNotAFormat) {
    testing::internal::CaptureStderr();
    Log::SetEcho(true);
    Log::Info("loaded {}", 3);
    // A std::string argument is taken as finished text, so its braces must come out unchanged.
    Log::Warning(std::string("raw {} {"));
    // Literal formats are checked at compile time; a run-time one may still be wrong.
    Log::Error(fmt::runtime("bad {"), 1);
    Log::SetEcho(false);
    // Logged while stderr is still captured, so an echo that failed to switch off would show up in
    // err.
    Log::Info("quiet");
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(err,
              "[info] loaded 3\n[warning] raw {} {\n[error] bad { (format error: "
              "invalid format string)\n");
}

TEST_F(LogTest, HistoryKeepsTheLastEntriesOldestFirst) {
    // Ten more than fit, so m0 to m9 are pushed out and m10 becomes the oldest.
    const int total = static_cast<int>(Log::kHistory) + 10;
    for (int i = 0; i < total; ++i) Log::Info("m{}", i);

    const auto& history = Log::History();
    ASSERT_EQ(history.size(), Log::kHistory);
    EXPECT_EQ(history.front().message, "m10");
    EXPECT_EQ(history.back().message, "m" + std::to_string(total - 1));

    Log::ClearHistory();
    EXPECT_TRUE(Log::History().empty());
}

// Once the history has gone round (a long game), a formatted message of usual length is kept and
// delivered without taking anything from the heap, and the history still reads oldest first.
TEST_F(LogTest, AMessageOfUsualLengthTakesNothingFromTheHeap) {
    std::string last;
    Listen([&](const LogEntry& e) { last.assign(e.message); });
    // Reserved up front so that the assignment in the listener never has to grow the string, which
    // would be counted against the logger.
    last.reserve(64);
    for (size_t i = 0; i < Log::kHistory + 3; ++i) Log::Info("warm-up line {}", i);
    const std::uint64_t before = MemoryCounters::allocationCount();
    Log::Info("level {} won in {:.1f} s with {} kills", 20, 61.4, 6);
    EXPECT_EQ(MemoryCounters::allocationCount(), before);
    EXPECT_EQ(last, "level 20 won in 61.4 s with 6 kills");
    EXPECT_EQ(Log::History().back().message, last);
    EXPECT_EQ(Log::History().front().message, "warm-up line 4");
    EXPECT_EQ(Log::History().size(), Log::kHistory);
}

TEST_F(LogTest, WorkerThreadsMayLogWhileListenersChange) {
    std::atomic<int> seen{0};
    // Relaxed order is enough for a bare count, since the total is read only after join, which
    // makes the workers' increments visible.
    Listen([&](const LogEntry&) { seen.fetch_add(1, std::memory_order_relaxed); });

    constexpr int kThreads = 4;
    constexpr int kEach = 250;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) Log::Info("worker {} message {}", t, i);
        });
    }
    // Changes the listener list a hundred times while workers may be delivering; the counting
    // listener must not miss a message because of it.
    for (int i = 0; i < 100; ++i) Log::RemoveListener(Log::AddListener([](const LogEntry&) {}));
    // Taken while workers may still be logging, hence the copy; History() is read only after they
    // have been joined.
    const auto copy = Log::CopyHistory();
    for (std::thread& worker : workers) worker.join();

    EXPECT_EQ(seen.load(), kThreads * kEach);
    EXPECT_LE(copy.size(), Log::kHistory);
    // Holds as long as kHistory is no larger than the 4 * 250 = 1000 messages logged.
    EXPECT_EQ(Log::History().size(), Log::kHistory);
}

}  // namespace
}  // namespace engine
