// The store under the worst a phone does to a game: the process killed outright, at any instant,
// in the middle of a write or between two. A writer process makes 10,000 writes through the
// game's own path (PlayerPrefs on the store) and reports each write the moment the call returns;
// the test kills it with SIGKILL after a random delay, again and again, and after every kill opens
// the store and checks that nothing acknowledged was lost and nothing needed repair.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/platform/PersistentStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kWrites = 10000;
// The game's own keys are overwritten again and again; every other write adds a key of its own,
// so that each of those stays checkable to the end.
constexpr const char* kGameKeys[] = {"CurrentLevel", "CoinsAmount", "UsingVibrations"};

bool OverwritesAGameKey(int write) {
    return write % 2 == 1;
}

std::string KeyOf(int write) {
    if (OverwritesAGameKey(write)) return kGameKeys[(write / 2) % 3];
    return "write " + std::to_string(write);
}

// The writer: writes [first, kWrites) and sends each write's number down `ack` once it returned.
[[noreturn]] void Writer(const fs::path& file, int first, int ack) {
    auto store = PersistentStore::Open(file);
    PlayerPrefs::SetStore(store.get());
    for (int write = first; write < kWrites; ++write) {
        PlayerPrefs::SetInt(KeyOf(write), write);
        const std::int32_t done = write;
        if (::write(ack, &done, sizeof done) != sizeof done) _exit(3);
    }
    _exit(0);
}

struct Round {
    int lastAcknowledged = -1;  // -1: none in this round
    bool killed = false;
};

// Starts a writer at `first`, kills it after `delay` (unless it finished first) and collects every
// acknowledgement it sent before it died.
Round RunWriter(const fs::path& file, int first, std::chrono::microseconds delay) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) ADD_FAILURE() << "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        Writer(file, first, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    std::this_thread::sleep_for(delay);
    Round round;
    round.killed = kill(child, SIGKILL) == 0;
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) {
        round.killed = false;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the writer failed on its own";
    }
    std::int32_t done = 0;
    while (read(pipeEnds[0], &done, sizeof done) == sizeof done) {
        EXPECT_EQ(done, std::max(first, round.lastAcknowledged + 1)) << "writes out of order";
        round.lastAcknowledged = done;
    }
    close(pipeEnds[0]);
    return round;
}

class StoreDurability : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        _listener = Log::AddListener([this](const LogEntry& e) {
            if (e.level >= LogLevel::Warning) problems.push_back(e.message);
        });
    }
    void TearDown() override {
        Log::RemoveListener(_listener);
        std::error_code ec;
        fs::remove_all(file.parent_path(), ec);
    }

    // A kill loses only what the process had not handed to the kernel, whatever the disk: a folder
    // in memory (where the system has one) tests the same and lets each write take microseconds
    // instead of a disk sync, which puts far more kills in the middle of a write.
    fs::path StoreFolder() const {
        std::error_code ec;
        if (fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0)
            return fs::path("/dev/shm") / folder.path().filename();
        return folder.path();
    }

    test::TempFolder folder;
    fs::path file = StoreFolder() / "crewfall.db";
    std::vector<std::string> problems;

private:
    int _listener = 0;
};

// What must hold after a writer died having acknowledged writes up to `acknowledged`: each of
// them from `from` on is there, and of the later ones only the write in flight may have landed.
void ExpectAcknowledgedWrites(const PersistentStore& store, int from, int acknowledged) {
    for (int write = from; write <= acknowledged; ++write) {
        if (OverwritesAGameKey(write)) continue;
        ASSERT_EQ(store.GetInt(KeyOf(write), -1), write) << "acknowledged write lost";
    }
    const int inFlight = acknowledged + 1;
    for (int later = inFlight; later < std::min(inFlight + 4, kWrites); ++later) {
        if (OverwritesAGameKey(later)) continue;
        const int value = store.GetInt(KeyOf(later), -1);
        if (later == inFlight)
            EXPECT_TRUE(value == -1 || value == later) << KeyOf(later) << " holds " << value;
        else
            EXPECT_EQ(value, -1) << "a write that was never made is there";
    }
    // Each game key holds its last acknowledged value, or the write in flight if that went to it.
    // The last six writes hold the last write to each of the three keys.
    for (int last = acknowledged; last >= 0 && last > acknowledged - 6; --last) {
        if (!OverwritesAGameKey(last)) continue;
        const int value = store.GetInt(KeyOf(last), -1);
        const bool inFlightToIt = inFlight < kWrites && KeyOf(inFlight) == KeyOf(last);
        EXPECT_TRUE(value == last || (inFlightToIt && value == inFlight))
            << KeyOf(last) << " holds " << value << ", last acknowledged " << last;
    }
}

TEST_F(StoreDurability, EveryAcknowledgedWriteSurvivesSigkillAtRandomPoints) {
    std::mt19937 random(20261225);
    // Delays from nothing (killed while opening the store) to a few dozen writes' worth.
    std::uniform_int_distribution<int> delayUs(0, 6000);
    int acknowledged = -1;
    int kills = 0;
    int writers = 0;
    int checkedUpTo = 0;
    int midWrite = 0;
    while (acknowledged + 1 < kWrites) {
        ++writers;
        ASSERT_LT(writers, 20 * kWrites) << "the writers make no progress";
        const Round round =
            RunWriter(file, acknowledged + 1, std::chrono::microseconds(delayUs(random)));
        if (round.killed) ++kills;
        if (round.lastAcknowledged >= 0) acknowledged = round.lastAcknowledged;
        // A rollback journal left behind means the kill came in the middle of a transaction.
        if (fs::exists(file.string() + "-journal")) ++midWrite;

        // The store opens clean: nothing moved aside, nothing logged, every write in place.
        auto store = PersistentStore::Open(file);
        ASSERT_TRUE(problems.empty()) << problems.front();
        ExpectAcknowledgedWrites(*store, std::max(0, checkedUpTo - 1), acknowledged);
        if (HasFatalFailure()) return;
        checkedUpTo = acknowledged;
    }
    // Nothing acknowledged in an early round was lost to a later kill either.
    ExpectAcknowledgedWrites(*PersistentStore::Open(file), 0, acknowledged);
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos);

    std::printf(
        "store durability: %d writes acknowledged, %d writers, %d killed with SIGKILL, %d of them "
        "in the middle of a transaction\n",
        kWrites, writers, kills, midWrite);
    RecordProperty("writes", kWrites);
    RecordProperty("kills", kills);
    RecordProperty("kills_mid_transaction", midWrite);
    // The delays reach well past a write, so most writers die mid-run rather than finish, and
    // some of them with a transaction open.
    EXPECT_GE(kills, 50);
    EXPECT_GE(midWrite, 1);
}

}  // namespace
}  // namespace engine
