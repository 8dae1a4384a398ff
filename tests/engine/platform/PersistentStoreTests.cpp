/*
 * Checks that PersistentStore commits each write to its SQLite file, and how it treats files it
 * cannot use. Tests work in a temporary folder, write through the store, and then look at the
 * result through a reopened store, a separate SQLite connection or the raw bytes. The fixture
 * collects Log warnings, which separates two outcomes: a broken file is moved aside with a warning
 * and replaced by an empty store, while a path that is blocked, locked, not writable or linked
 * elsewhere makes Open throw std::runtime_error. Some tests fork, to end a process abruptly or to
 * give up root.
 */
#include "engine/platform/PersistentStore.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>
#include <functional>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/Log.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// Reads a key through a connection of its own: it sees only what has been committed to the file.
std::optional<long long> ReadCommitted(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    // Stays empty both when the key is absent and when the file cannot be opened.
    std::optional<long long> result;
    // Read-only, so that a check on a missing file fails instead of creating it.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW) result = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    // SQLite may hand back a handle even when opening fails, so the close runs on both paths;
    // closing null does nothing.
    sqlite3_close(db);
    return result;
}

void ExecuteRaw(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // ASSERT_EQ needs a function returning void, and on failure it leaves only this helper, not
    // the calling test.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
    // The message must be released with SQLite's own function; it stays null on success, which
    // sqlite3_free accepts.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Gives local time in the form used in the names of kept files, eight digits, a dash and six
// digits, so a test can work out such a name in advance. Its resolution is one second.
std::string Timestamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

class PersistentStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The listener captures this, so TearDown has to remove it before the fixture is
        // destroyed.
        _listener = Log::AddListener([this](const LogEntry& e) {
            if (e.level == LogLevel::Warning) warnings.push_back(e.message);
        });
    }
    void TearDown() override { Log::RemoveListener(_listener); }

    // Files beside the store whose names mark them as kept broken stores.
    std::vector<fs::path> Kept() const {
        std::vector<fs::path> kept;
        // Searches the folder of the current `file`, not `folder`, because one test points `file`
        // at a new folder for each case.
        for (const auto& entry : fs::directory_iterator(file.parent_path())) {
            const std::string name = entry.path().filename().string();
            // With a start position of 0, rfind can match only at the beginning, which makes this
            // a prefix test.
            if (name.rfind("crewfall.db.corrupt-", 0) == 0) {
                kept.push_back(entry.path());
            }
        }
        // Directory iteration has no defined order, so the paths are sorted to give a stable
        // result.
        std::sort(kept.begin(), kept.end());
        return kept;
    }

    test::TempFolder folder;
    // Built from `folder`, which must therefore stay declared above it: members are initialised in
    // declaration order.
    fs::path file = folder.path() / "crewfall.db";
    std::vector<std::string> warnings;

private:
    int _listener = 0;
};

TEST_F(PersistentStoreTest, EveryWriteIsCommittedAndSurvivesReopening) {
    const fs::path nested = folder.path() / "a" / "b" / "crewfall.db";
    {
        // Neither "a" nor "b" exists yet, so Open has to create the parent folders.
        auto store = PersistentStore::Open(nested);
        EXPECT_EQ(store->path(), nested);
        store->SetInt("CurrentLevel", 4);
        // The store is still open here, so the value must have been committed by SetInt itself and
        // not by closing.
        EXPECT_EQ(ReadCommitted(nested, "CurrentLevel"), 4);
        store->SetInt("CoinsAmount", 250);
        store->SetInt("CoinsAmount", 260);
        EXPECT_EQ(ReadCommitted(nested, "CoinsAmount"), 260);
        store->SetInt("Gone", 1);
        store->DeleteKey("Gone");
        EXPECT_EQ(ReadCommitted(nested, "Gone"), std::nullopt);
    }
    auto reopened = PersistentStore::Open(nested);
    EXPECT_EQ(reopened->GetInt("CurrentLevel"), 4);
    EXPECT_EQ(reopened->GetInt("CoinsAmount"), 260);
    EXPECT_FALSE(reopened->HasKey("Gone"));
    EXPECT_TRUE(warnings.empty());
    // The rollback journal is gone after each commit: the one file holds everything.
    EXPECT_FALSE(fs::exists(nested.string() + "-journal"));
}

TEST_F(PersistentStoreTest, ValuesSurviveAProcessThatEndsAbruptly) {
    // The writer is another process that ends without closing anything, as a killed game would.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = PersistentStore::Open(file);
        store->SetInt("CoinsAmount", 250);
        store->SetInt("CurrentLevel", 3);
        // Skips destructors, so the store is never closed, and keeps the child from running the
        // rest of the test and the fixture's teardown.
        _exit(0);
    }
    int status = 0;
    // Waits for the child to finish, so that its writes are over before the parent opens the same
    // file.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto store = PersistentStore::Open(file);
    EXPECT_EQ(store->GetInt("CoinsAmount"), 250);
    EXPECT_EQ(store->GetInt("CurrentLevel"), 3);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PersistentStoreTest, AnyTextIsAKeyAndEveryIntIsAValue) {
    // Quotes, SQL fragments, the empty string, non-ASCII text and LIKE wildcards must all be
    // stored as plain keys, and both ends of the int range must come back unchanged.
    const std::vector<std::pair<std::string, int>> entries = {
        {"CurrentLevel", 0},        {"it's", -1},
        {"say \"hi\"", INT_MIN},    {"'; DROP TABLE prefs; --", INT_MAX},
        {"x' OR '1'='1", 17},       {"", 5},
        {"ключ 🗝", -123456}, {"back\\slash%_", 9},
    };
    {
        auto store = PersistentStore::Open(file);
        for (const auto& [key, value] : entries) store->SetInt(key, value);
    }
    auto store = PersistentStore::Open(file);
    for (const auto& [key, value] : entries) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(store->HasKey(key));
        // 77 is not among the stored values, so a read that fell back to the default would be
        // noticed.
        EXPECT_EQ(store->GetInt(key, 77), value);
    }

    // Absent keys, and near misses of present ones (case, a LIKE pattern, the injected text).
    for (const std::string key : {"Missing", "currentlevel", "back%", "x", "1"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
        EXPECT_EQ(store->GetInt(key), 0) << key;
        EXPECT_EQ(store->GetInt(key, -9), -9) << key;
    }

    store->DeleteKey("'; DROP TABLE prefs; --");
    // Deleting a key that was never stored must pass quietly.
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasKey("'; DROP TABLE prefs; --"));
    // This row still being readable shows that deleting the SQL-like key removed that key only and
    // left the table in place.
    EXPECT_EQ(store->GetInt("it's"), -1);

    store->DeleteAll();
    for (const auto& [key, value] : entries) EXPECT_FALSE(store->HasKey(key)) << key;
    store->SetInt("after", 1);
    // Closes the store first, so that the checks below read the result of DeleteAll and the later
    // write from the file.
    store.reset();
    auto again = PersistentStore::Open(file);
    EXPECT_FALSE(again->HasKey("CurrentLevel"));
    EXPECT_EQ(again->GetInt("after"), 1);
}

TEST_F(PersistentStoreTest, ABrokenFileIsKeptByteForByteAndAnEmptyStoreStarted) {
    std::string garbage;
    // A fixed formula gives the same bytes on every run: 13 for i = 0, then 7932 % 251 = 151 for i
    // = 1.
    for (int i = 0; i < 3000; ++i) garbage.push_back(static_cast<char>((i * 7919 + 13) % 251));

    // A real store with enough keys to span many pages, cut in half as an interrupted copy would.
    std::string truncated;
    {
        test::TempFolder scratch;
        const fs::path source = scratch.path() / "source.db";
        // The temporary store closes at the end of this statement, before ExecuteRaw opens the
        // file. It creates the prefs table and key 1; the statement below adds keys 2 to 1500 in
        // one go.
        PersistentStore::Open(source)->SetInt("a fairly long key number 1", 1);
        ExecuteRaw(source,
                   "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                   "INSERT INTO prefs SELECT 'a fairly long key number ' || i, i FROM n");
        truncated = ReadBytes(source);
        // The beginning of the file stays intact, so it still looks like a database and the damage
        // lies in the missing pages.
        truncated.resize(truncated.size() / 2);
    }
    std::string foreign;
    {
        test::TempFolder scratch;
        const fs::path source = scratch.path() / "other.db";
        // A well-formed SQLite file, but without a prefs table; Open is expected to treat it like
        // a damaged one.
        ExecuteRaw(source, "CREATE TABLE scores (name TEXT, points INTEGER)");
        foreign = ReadBytes(source);
    }

    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"garbage bytes", garbage},
        {"text shorter than a header", "not a database\n"},
        {"truncated store", truncated},
        {"database of another kind", foreign},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder caseFolder;
        // Each case gets its own folder, so Kept() finds only the file this case left behind.
        file = caseFolder.path() / "crewfall.db";
        warnings.clear();
        WriteBytes(file, c.bytes);

        auto store = PersistentStore::Open(file);
        EXPECT_FALSE(store->HasKey("a fairly long key number 1"));
        store->SetInt("CoinsAmount", 3);
        // The replacement store must sit at the original path and take writes at once.
        EXPECT_EQ(ReadCommitted(file, "CoinsAmount"), 3);

        const auto kept = Kept();
        ASSERT_EQ(kept.size(), 1u);
        // The whole name has to match, so the first kept file carries no number after the time.
        EXPECT_TRUE(std::regex_match(kept[0].filename().string(),
                                     std::regex(R"(crewfall\.db\.corrupt-\d{8}-\d{6})")))
            << kept[0];
        EXPECT_EQ(ReadBytes(kept[0]), c.bytes);
        ASSERT_EQ(warnings.size(), 1u);
        // The warning has to name both paths, the store's and the one where the old file now lies.
        EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(kept[0].string()), std::string::npos) << warnings[0];
    }
}

TEST_F(PersistentStoreTest, AKeptFileIsNeverOverwritten) {
    // Occupy the plain names for the next few seconds, so that the numbered ones must be used.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::vector<fs::path> blockers;
    // Names change every second, so the current second and the next two are blocked; both opens
    // below must happen within that span.
    for (int s = 0; s < 3; ++s) {
        blockers.push_back(file.string() + ".corrupt-" + Timestamp(now + s));
        WriteBytes(blockers.back(), "blocker " + std::to_string(s));
    }

    const std::string first = "first broken file";
    const std::string second = "second broken file";
    WriteBytes(file, first);
    PersistentStore::Open(file).reset();
    // Overwrites the fresh store that the previous Open left at this path, so that the next Open
    // finds a broken file again.
    WriteBytes(file, second);
    PersistentStore::Open(file).reset();

    for (int s = 0; s < 3; ++s) EXPECT_EQ(ReadBytes(blockers[s]), "blocker " + std::to_string(s));
    std::vector<fs::path> numbered;
    for (const fs::path& kept : Kept()) {
        if (std::find(blockers.begin(), blockers.end(), kept) == blockers.end()) {
            numbered.push_back(kept);
        }
    }
    ASSERT_EQ(numbered.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(numbered[0]), ReadBytes(numbered[1])};
    // Which name got which content is left open: if both opens fall in the same second the names
    // end in -1 and -2, but if the clock ticks between them each may end in -1.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{first, second}));
    for (const fs::path& kept : numbered) {
        EXPECT_TRUE(std::regex_match(kept.filename().string(),
                                     std::regex(R"(crewfall\.db\.corrupt-\d{8}-\d{6}-[12])")))
            << kept;
    }
}

TEST_F(PersistentStoreTest, AStoreThatCannotBeOpenedThrowsAndIsLeftAlone) {
    // Passes only if Open throws std::runtime_error with the path in its message, so that the user
    // can tell which file is meant.
    const auto expectThrowNaming = [](const fs::path& path) {
        try {
            PersistentStore::Open(path);
            ADD_FAILURE() << "opened " << path;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        }
    };

    // A folder where the file should be.
    fs::create_directories(file / "inside");
    expectThrowNaming(file);
    EXPECT_TRUE(fs::is_directory(file / "inside"));

    // A file where the parent folder should be.
    WriteBytes(folder.path() / "plain", "x");
    expectThrowNaming(folder.path() / "plain" / "crewfall.db");

    // A valid store locked by another process is busy, not corrupt: it must not be moved aside.
    const fs::path locked = folder.path() / "locked" / "crewfall.db";
    PersistentStore::Open(locked)->SetInt("CoinsAmount", 8);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(locked.c_str(), &other), SQLITE_OK);
    // A second connection in this process plays the other one and holds the exclusive lock until
    // the rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    expectThrowNaming(locked);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // With the lock gone, the same file opens with its value, so it was neither moved nor
    // replaced. The empty warnings list confirms this for all three refusals.
    EXPECT_EQ(PersistentStore::Open(locked)->GetInt("CoinsAmount"), 8);
    EXPECT_TRUE(warnings.empty());
}

// Runs `body` in a child process as an unprivileged user when the tests run as root (root may
// write anywhere, so a read-only folder would mean nothing to it); returns the child's exit status.
int AsUnprivileged(const fs::path& owned, const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            // Hands the folder and its contents to the new user, who must own the folder to change
            // its permissions in the body.
            for (const auto& e : fs::recursive_directory_iterator(owned))
                if (chown(e.path().c_str(), kNobody, kNobody) != 0) _exit(90);
            if (chown(owned.c_str(), kNobody, kNobody) != 0) _exit(90);
            // The group goes first: once setuid has given up root, the process may no longer
            // change its group.
            if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(91);
        }
        // Ends the child here, so that it never returns into the test run that the parent is
        // carrying on.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // -1 means that the child did not exit normally. With 90 and 91 for a failed setup, neither
    // can be mistaken for the body's own 0, 1 or 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PersistentStoreTest, AFolderThatCannotBeWrittenIsRefusedAtOpenNotAtTheFirstWrite) {
    const fs::path data = folder.path() / "data";
    PersistentStore::Open(data / "crewfall.db")->SetInt("CoinsAmount", 3);
    // The file itself stays readable and writable for its owner, so a refusal can only come from
    // the folder.
    fs::permissions(data / "crewfall.db", fs::perms::owner_read | fs::perms::owner_write);
    const int status = AsUnprivileged(data, [&] {
        // Runs in the child after the change of user, since root would not be held back by these
        // permissions.
        fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);  // r-x: no journal
        try {
            PersistentStore::Open(data / "crewfall.db");
        } catch (const std::runtime_error& e) {
            // 0 stands for the expected refusal that names the folder, 2 for a std::runtime_error
            // with some other message.
            const std::string what = e.what();
            return what.find("is not writable") != std::string::npos &&
                           what.find(data.string()) != std::string::npos
                       ? 0
                       : 2;
        }
        return 1;  // opened: the fault is that the first write would fail mid-level
    });
    EXPECT_EQ(status, 0);
}

TEST_F(PersistentStoreTest, AStoreThatIsALinkLeadingOutOfItsFolderIsRefused) {
    test::TempFolder elsewhere;
    const fs::path target = elsewhere.path() / "made-here.db";
    fs::create_symlink(target, file);  // dangling: SQLite would create the target
    try {
        PersistentStore::Open(file);
        ADD_FAILURE() << "opened a link leading out of the data folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("symbolic link leading outside"), std::string::npos)
            << e.what();
    }
    // The refusal has to come before SQLite gets to open the path, or the target would exist by
    // now.
    EXPECT_FALSE(fs::exists(target));

    // A link to a store inside the folder is followed.
    fs::remove(file);
    PersistentStore::Open(folder.path() / "real.db")->SetInt("CoinsAmount", 5);
    // A relative target is resolved from the folder that holds the link, so this leads to the
    // store just written beside it.
    fs::create_symlink("real.db", file);
    EXPECT_EQ(PersistentStore::Open(file)->GetInt("CoinsAmount"), 5);
}

TEST_F(PersistentStoreTest, WritesToARemovedFileFailLoudly) {
    auto store = PersistentStore::Open(file);
    store->SetInt("CoinsAmount", 1);
    // On POSIX systems an open file outlives its name, so a write could still succeed on a file
    // that nobody can open again. The store has to notice this and throw.
    fs::remove(file);

    // Each way of changing the store is tried separately on the same open store, so one check that
    // covers SetInt alone is not enough.
    for (const auto& write : std::vector<std::function<void()>>{
             [&] { store->SetInt("CoinsAmount", 2); },
             [&] { store->DeleteKey("CoinsAmount"); },
             [&] { store->DeleteAll(); },
         }) {
        try {
            write();
            ADD_FAILURE() << "a write to a removed file reported success";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
    }
}

TEST_F(PersistentStoreTest, AValueThatIsNotAnIntReadsAsTheDefault) {
    // Opened and closed once, just to create the prefs table for the raw insert.
    PersistentStore::Open(file).reset();
    // 1099511627776 is 2^40: it fits SQLite's 64-bit integers but not a 32-bit int, where cutting
    // it down would give 0.
    ExecuteRaw(file, "INSERT INTO prefs VALUES ('text', 'abc'), ('huge', 1099511627776)");

    auto store = PersistentStore::Open(file);
    // The defaults 4 and 5 differ from 0, so a converted or truncated value cannot pass for the
    // fallback.
    EXPECT_EQ(store->GetInt("text", 4), 4);
    EXPECT_EQ(store->GetInt("huge", 5), 5);
    // One warning for each of the two unusable values read.
    EXPECT_EQ(warnings.size(), 2u);
}

}  // namespace
}  // namespace engine
