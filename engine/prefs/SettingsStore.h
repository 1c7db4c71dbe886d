#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

struct sqlite3;
struct sqlite3_stmt;

#include "engine/core/Result.h"

namespace engine {

// The key-value settings store: one SQLite database in WAL mode, one table mapping a key to a
// typed value (integer, float or string). Every set or remove is its own committed transaction,
// so it survives a crash of the process as soon as the call returns; flush() additionally
// forces the data to the disk so it survives a crash of the machine. One thread uses a store.
class SettingsStore {
public:
    // Opens or creates the store file. A file that is not a usable database is moved aside
    // (renamed "<name>.damaged-<YYYYmmdd-HHMMSS>"), a warning is logged, an empty store is used.
    // When even a fresh file cannot be made, the store lives in memory for this run (another
    // warning), so the result is never null.
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file, Log& log);
    // For tools that inspect a player's store: opens only a file that exists and is usable,
    // never moves anything aside; fails with the reason otherwise.
    static Result<std::unique_ptr<SettingsStore>> openExisting(const std::filesystem::path& file, Log& log);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool has(std::string_view key) const;
    int getInt(std::string_view key, int fallback = 0) const;      // wrong type -> fallback
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void remove(std::string_view key);
    void flush();   // survives a crash of the machine

    // Every key that begins with prefix, in byte order (tools list the saved records with it).
    std::vector<std::string> keysWithPrefix(std::string_view prefix) const;
    // False when the store fell back to memory because no file could be used.
    bool isPersistent() const { return persistent_; }

private:
    struct Statements;
    SettingsStore(sqlite3* db, bool persistent, Log& log);
    bool prepare();
    void reportFailure(std::string_view what) const;

    sqlite3* db_ = nullptr;
    bool persistent_ = true;
    Log& log_;
    std::unique_ptr<Statements> statements_;
};

}  // namespace engine
