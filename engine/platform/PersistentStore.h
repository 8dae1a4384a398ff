#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A persistent map from text keys to 32-bit ints in one small SQLite database file.
//
//   auto store = PersistentStore::Open(Paths::StoreFile(Paths::UserDataDir()));
//   store->SetInt("CoinsAmount", 250);       // on disk when this returns
//   int coins = store->GetInt("CoinsAmount");
//
// Durability: every write is its own committed transaction, synced to the file before the call
// returns, so a value set before the app is killed or the phone loses power is there at the next
// start. Keys are compared byte for byte (case-sensitive) and are always bound as parameters, so
// any text is a valid key.
//
// Errors: a write that cannot be committed (disk full, file removed or moved, I/O error) throws
// std::runtime_error naming the file and SQLite's message; so does a read that fails. A failure is
// never reported as success, and the store stays usable for the next call.
//
// Not thread-safe: one store is used from the main thread.
class PersistentStore {
public:
    // Opens the store at `file`, creating the file and its parent folders if needed.
    //
    // A file that is there but is not a store (not an SQLite database, corrupt, truncated, or a
    // database without this store's table) is never modified or deleted: it is closed, renamed
    // beside itself to "<name>.corrupt-<YYYYMMDD-HHMMSS>" (local time; "-1", "-2"... appended when
    // that name is taken, so nothing is overwritten), together with any "-journal", "-wal" and
    // "-shm" companions, a warning naming both paths goes to Log::Warning, and a new empty store is
    // started at `file`.
    //
    // Throws std::runtime_error naming the path and the cause when the store cannot be opened or
    // created (folder not writable, a folder where the file should be, the file locked by another
    // process). A file that merely could not be read is not taken for a corrupt one. The folder is
    // checked for writing even when the file itself is writable: every commit writes a journal
    // beside the file, so a read-only folder would fail at the first write. A store that is a
    // symbolic link is used only when it leads to a place inside its folder.
    static std::unique_ptr<PersistentStore> Open(const std::filesystem::path& file);

    ~PersistentStore();
    PersistentStore(const PersistentStore&) = delete;
    PersistentStore& operator=(const PersistentStore&) = delete;

    // The stored value, or `defaultValue` when the key is absent. A stored value that is not a
    // 32-bit integer (possible only if something else wrote the file) reads as `defaultValue` and
    // logs a warning.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    // Deleting an absent key does nothing.
    void DeleteKey(std::string_view key);
    void DeleteAll();

    const std::filesystem::path& path() const { return _path; }

private:
    explicit PersistentStore(std::filesystem::path file);

    void Prepare();
    [[noreturn]] void Fail(std::string_view what, std::string_view key) const;

    std::filesystem::path _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _has = nullptr;
    sqlite3_stmt* _set = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
};

}  // namespace engine
