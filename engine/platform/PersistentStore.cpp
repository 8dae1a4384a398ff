#include "engine/platform/PersistentStore.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The schema doubles as the signature of a store: a database without exactly this table is not one.
constexpr const char* kTable = "prefs";
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
    "WITHOUT ROWID";

// Only another process can hold the lock; wait briefly for it rather than fail at once.
constexpr int kBusyTimeoutMs = 1000;

// SQLite keeps transient state beside the database under these suffixes. Any that survive closing a
// broken file (a log that could not be written back into it, say) belong to that file and move with
// it; left at the old name, SQLite would discard them as stale once the new database exists.
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Describe(sqlite3* db) {
    if (db == nullptr) return "out of memory";
    const int code = sqlite3_extended_errcode(db);
    // SQLite reports a write to a file unlinked or renamed under it as a read-only database, which
    // would send whoever reads the message looking at permissions.
    if (code == SQLITE_READONLY_DBMOVED) {
        return fmt::format("{} (the file was moved or deleted while open)", sqlite3_errmsg(db));
    }
    return fmt::format("{} (SQLite code {})", sqlite3_errmsg(db), code);
}

// Runs one statement to completion and returns SQLITE_DONE or the error code; the first column
// of the first row goes to `firstRow` when asked for.
int Execute(sqlite3* db, const char* sql, std::string* firstRow = nullptr) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (first && firstRow != nullptr) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            *firstRow = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    sqlite3_finalize(statement);
    return rc;
}

enum class Verdict { Usable, NotAStore, Failed };

struct Check {
    Verdict verdict;
    std::string reason;
};

Check FromError(sqlite3* db, int rc) {
    return {IsCorruption(rc) ? Verdict::NotAStore : Verdict::Failed, Describe(db)};
}

// Decides whether an existing file can serve as the store. Only proof that the file is broken or
// foreign (SQLite says so, the integrity check fails, the schema is not ours) condemns it; any
// other failure, a lock or an I/O error, is reported as such and the file is left alone.
Check CheckExisting(sqlite3* db) {
    std::string result;
    int rc = Execute(db, "PRAGMA quick_check", &result);
    if (rc != SQLITE_DONE) return FromError(db, rc);
    if (result != "ok") return {Verdict::NotAStore, "integrity check: " + result};

    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &statement, nullptr);
    if (rc != SQLITE_OK) return FromError(db, rc);
    int columns = 0;
    bool keyOk = false;
    bool valueOk = false;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        ++columns;
        const auto text = [&](int column) {
            const unsigned char* t = sqlite3_column_text(statement, column);
            return std::string(t != nullptr ? reinterpret_cast<const char*>(t) : "");
        };
        const std::string name = text(1);
        const std::string type = text(2);
        const int primaryKey = sqlite3_column_int(statement, 5);
        if (name == "key" && sqlite3_stricmp(type.c_str(), "TEXT") == 0 && primaryKey == 1) {
            keyOk = true;
        }
        if (name == "value" && sqlite3_stricmp(type.c_str(), "INTEGER") == 0) valueOk = true;
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) return FromError(db, rc);

    if (columns == 0) {
        // An empty database (a zero-length file is one) simply has no table yet.
        std::string count;
        rc = Execute(db, "SELECT count(*) FROM sqlite_schema", &count);
        if (rc != SQLITE_DONE) return FromError(db, rc);
        if (count == "0") return {Verdict::Usable, {}};
        return {Verdict::NotAStore, fmt::format("a database without a '{}' table", kTable)};
    }
    if (columns != 2 || !keyOk || !valueOk) {
        return {Verdict::NotAStore, fmt::format("the '{}' table has an unexpected shape", kTable)};
    }
    return {Verdict::Usable, {}};
}

bool Taken(const fs::path& path) {
    std::error_code ec;
    // symlink_status, so that a dangling link also counts as taken and is never replaced.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

std::string LocalTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames the broken file, with its companions, to the first free "<name>.corrupt-<time>[-n]".
// The name must be free for the companions too, so that a kept file never inherits or overwrites
// someone else's journal.
fs::path MoveAside(const fs::path& file) {
    const fs::path stem = WithSuffix(file, ".corrupt-" + LocalTimestamp());
    fs::path kept;
    for (int n = 0;; ++n) {
        kept = n == 0 ? stem : WithSuffix(stem, "-" + std::to_string(n));
        bool free = !Taken(kept);
        for (const char* companion : kCompanions)
            free = free && !Taken(WithSuffix(kept, companion));
        if (free) break;
    }

    std::error_code ec;
    fs::rename(file, kept, ec);
    if (ec) {
        throw std::runtime_error(fmt::format("cannot move the unreadable store {} aside to {}: {}",
                                             file.string(), kept.string(), ec.message()));
    }
    for (const char* companion : kCompanions) {
        const fs::path from = WithSuffix(file, companion);
        if (!Taken(from)) continue;
        const fs::path to = WithSuffix(kept, companion);
        fs::rename(from, to, ec);
        if (ec) {
            throw std::runtime_error(fmt::format("cannot move {} aside to {}: {}", from.string(),
                                                 to.string(), ec.message()));
        }
    }
    return kept;
}

// Resets a statement when a call is done with it, on every path out, so that a failed call leaves
// the store ready for the next one.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : _statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* _statement;
};

// An empty string_view may carry a null pointer, which SQLite would bind as NULL, not as "".
int BindKey(sqlite3_stmt* statement, std::string_view key) {
    return sqlite3_bind_text64(statement, 1, key.empty() ? "" : key.data(), key.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

// Refuses, before anything is opened or created, a store that could not keep its promises: a
// symbolic link leading out of its folder (a dangling one would make SQLite create its target
// wherever it points), and a folder the game cannot write, where the journal SQLite writes beside
// the file on every commit could not be made and the first write (a level won, say) would fail.
void CheckPlace(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(file, ec)) && !Paths::IsInside(folder, file)) {
        throw std::runtime_error(fmt::format(
            "cannot open the store {}: it is a symbolic link leading outside its folder {}",
            file.string(), folder.string()));
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        throw std::runtime_error(
            fmt::format("cannot open the store {}: its folder {} is not writable ({})",
                        file.string(), folder.string(), std::strerror(errno)));
    }
}

}  // namespace

PersistentStore::PersistentStore(fs::path file) : _path(std::move(file)) {}

PersistentStore::~PersistentStore() {
    for (sqlite3_stmt* statement : {_get, _has, _set, _delete, _deleteAll}) {
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(_db);
}

std::unique_ptr<PersistentStore> PersistentStore::Open(const fs::path& file) {
    const std::string name = file.string();
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            throw std::runtime_error(fmt::format("cannot create the folder {} for the store {}: {}",
                                                 file.parent_path().string(), name, ec.message()));
        }
    }

    CheckPlace(file);

    std::unique_ptr<PersistentStore> store(new PersistentStore(file));
    const auto fail = [&](std::string_view what) {
        throw std::runtime_error(
            fmt::format("cannot {} the store {}: {}", what, name, Describe(store->_db)));
    };

    const fs::file_status status = fs::status(file, ec);
    if (ec && status.type() != fs::file_type::not_found) {
        throw std::runtime_error(fmt::format("cannot open the store {}: {}", name, ec.message()));
    }
    if (status.type() != fs::file_type::not_found) {
        if (!fs::is_regular_file(status)) {
            throw std::runtime_error(fmt::format(
                "cannot open the store {}: something other than a file is there", name));
        }
        if (sqlite3_open_v2(name.c_str(), &store->_db, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK) {
            fail("open");
        }
        sqlite3_extended_result_codes(store->_db, 1);
        sqlite3_busy_timeout(store->_db, kBusyTimeoutMs);
        const Check check = CheckExisting(store->_db);
        if (check.verdict == Verdict::Failed) {
            throw std::runtime_error(
                fmt::format("cannot read the store {}: {}", name, check.reason));
        }
        if (check.verdict == Verdict::NotAStore) {
            sqlite3_close_v2(store->_db);
            store->_db = nullptr;
            const fs::path kept = MoveAside(file);
            Log::Warning(
                "The store {} could not be used ({}); it was kept as {} and a new empty "
                "store was started",
                name, check.reason, kept.string());
        }
    }

    if (store->_db == nullptr) {
        if (sqlite3_open_v2(name.c_str(), &store->_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            fail("create");
        }
        sqlite3_extended_result_codes(store->_db, 1);
        sqlite3_busy_timeout(store->_db, kBusyTimeoutMs);
    }

    // SQLite falls back to read-only when the file cannot be written; better to say so now than at
    // the first write, which may be a level win.
    if (sqlite3_db_readonly(store->_db, "main") == 1) {
        throw std::runtime_error(
            fmt::format("cannot open the store {}: the file is read-only", name));
    }

    // A rollback journal (DELETE) rather than WAL: writes are rare (a few per level), so WAL's
    // speed buys nothing, while DELETE keeps every committed value in the one database file between
    // writes, which is what backups, copies and the corrupt-file handling above see; and SQLite
    // refuses writes to a file deleted or moved under it in this mode instead of losing them
    // silently. synchronous=FULL syncs each commit, so a value survives a power cut, not only a
    // killed app.
    if (Execute(store->_db, "PRAGMA journal_mode=DELETE") != SQLITE_DONE) fail("configure");
    if (Execute(store->_db, "PRAGMA synchronous=FULL") != SQLITE_DONE) fail("configure");
    if (Execute(store->_db, kCreateTable) != SQLITE_DONE) fail("create the table of");
    store->Prepare();
    return store;
}

void PersistentStore::Prepare() {
    const auto prepare = [&](const char* sql, sqlite3_stmt** statement) {
        if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) !=
            SQLITE_OK) {
            throw std::runtime_error(
                fmt::format("cannot prepare the statements of the store {}: {}", _path.string(),
                            Describe(_db)));
        }
    };
    prepare("SELECT value FROM prefs WHERE key = ?1", &_get);
    prepare("SELECT 1 FROM prefs WHERE key = ?1", &_has);
    prepare(
        "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
        &_set);
    prepare("DELETE FROM prefs WHERE key = ?1", &_delete);
    prepare("DELETE FROM prefs", &_deleteAll);
}

void PersistentStore::Fail(std::string_view what, std::string_view key) const {
    throw std::runtime_error(fmt::format("cannot {} the key \"{}\" in the store {}: {}", what, key,
                                         _path.string(), Describe(_db)));
}

int PersistentStore::GetInt(std::string_view key, int defaultValue) const {
    StatementUse use(_get);
    if (BindKey(_get, key) != SQLITE_OK) Fail("read", key);
    const int rc = sqlite3_step(_get);
    if (rc == SQLITE_DONE) return defaultValue;
    if (rc != SQLITE_ROW) Fail("read", key);
    const sqlite3_int64 value = sqlite3_column_int64(_get, 0);
    if (sqlite3_column_type(_get, 0) != SQLITE_INTEGER || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
        Log::Warning("The key \"{}\" in the store {} does not hold a 32-bit integer; reading {}",
                     key, _path.string(), defaultValue);
        return defaultValue;
    }
    return static_cast<int>(value);
}

bool PersistentStore::HasKey(std::string_view key) const {
    StatementUse use(_has);
    if (BindKey(_has, key) != SQLITE_OK) Fail("look up", key);
    const int rc = sqlite3_step(_has);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("look up", key);
    return rc == SQLITE_ROW;
}

void PersistentStore::SetInt(std::string_view key, int value) {
    StatementUse use(_set);
    if (BindKey(_set, key) != SQLITE_OK || sqlite3_bind_int(_set, 2, value) != SQLITE_OK) {
        Fail("write", key);
    }
    if (sqlite3_step(_set) != SQLITE_DONE) Fail("write", key);
}

void PersistentStore::DeleteKey(std::string_view key) {
    StatementUse use(_delete);
    if (BindKey(_delete, key) != SQLITE_OK) Fail("delete", key);
    if (sqlite3_step(_delete) != SQLITE_DONE) Fail("delete", key);
}

void PersistentStore::DeleteAll() {
    StatementUse use(_deleteAll);
    if (sqlite3_step(_deleteAll) != SQLITE_DONE) {
        throw std::runtime_error(fmt::format("cannot delete all keys in the store {}: {}",
                                             _path.string(), Describe(_db)));
    }
}

}  // namespace engine
