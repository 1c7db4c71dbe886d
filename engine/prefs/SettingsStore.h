#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The key-value settings store: one SQLite database in WAL mode, one table mapping a key to a
// typed value (integer, float or string). Every set or remove is its own committed transaction,
// so it survives a crash of the process as soon as the call returns; flush() additionally
// forces the data to the disk so it survives a crash of the machine. One thread uses a store.
//
// The file is the player's: whatever can still be read from it is kept.
// - A file that passes SQLite's integrity check is used as it is.
// - A damaged one (failed integrity check, unreadable pages, not our table) has every row that
//   can still be read copied into a fresh file; the damaged file is moved aside beside it, renamed
//   "<name>.damaged-<YYYYmmdd-HHMMSS>", and one warning gives the reason and the count.
// - A file that cannot be written (read-only folder or file) is read into memory: progress and
//   settings show as stored, and one warning says that changes will not be saved.
// - When no file can be used at all the store lives in memory, with one warning.
// Each read through the getters that fails is logged once per key; the value then counts as
// absent. readString leaves the saying to its caller.
class SettingsStore {
public:
    // Never null.
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file, Log& log);
    // For tools that inspect a player's store: opens only a file that exists and passes the
    // integrity check, never moves or writes anything; fails with the reason otherwise.
    static Result<std::unique_ptr<SettingsStore>> openExisting(const std::filesystem::path& file, Log& log);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool has(std::string_view key) const;
    int getInt(std::string_view key, int fallback = 0) const;      // wrong type -> fallback
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    // The text stored under key; nothing when the key is absent. Fails, with the reason, when
    // the key is there but its value cannot be read as text (another type, too large, a
    // damaged page).
    Result<std::optional<std::string>> readString(std::string_view key) const;

    // Each fails with the reason when the value did not reach the database (the failure is
    // also logged, once per reason).
    Result<> setInt(std::string_view key, int value);
    Result<> setFloat(std::string_view key, float value);
    Result<> setString(std::string_view key, std::string_view value);
    Result<> remove(std::string_view key);
    // Renames keys in one transaction: all of them or none. A target that exists is replaced.
    // Values are moved, never read, so one too large to read moves too.
    Result<> renameKeys(const std::vector<std::pair<std::string, std::string>>& fromTo);
    // Survives a crash of the machine. Fails when the data could not be forced to the disk.
    Result<> flush();

    // Every key that begins with prefix, in byte order (tools list the saved records with it).
    std::vector<std::string> keysWithPrefix(std::string_view prefix) const;
    // False when the store lives in memory: nothing written now reaches a file.
    bool isPersistent() const { return persistent_; }

    // Values larger than this are treated as damage rather than read into memory.
    static constexpr int kMaxValueBytes = 16 * 1024 * 1024;

private:
    struct Statements;
    SettingsStore(sqlite3* db, bool persistent, Log& log);
    bool prepare();
    void reportReadFailure(std::string_view key, const std::string& reason) const;
    Failure writeFailure(const std::string& what);

    sqlite3* db_ = nullptr;
    bool persistent_ = true;
    Log& log_;
    std::unique_ptr<Statements> statements_;
    mutable std::set<std::string, std::less<>> readFailuresLogged_;
    std::set<std::string, std::less<>> writeFailuresLogged_;
};

}  // namespace engine
