#include "engine/prefs/SettingsStore.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <system_error>

namespace engine {

namespace {

// A stored value larger than this is treated as damage rather than read into memory.
constexpr int kMaxValueBytes = 16 * 1024 * 1024;

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Resets a cached statement however the step ended, so the next use starts clean and no
// read transaction stays open between calls.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    sqlite3_stmt* operator->() const { return statement_; }
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

void bindKey(sqlite3_stmt* statement, std::string_view key) {
    sqlite3_bind_text(statement, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
}

bool execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Opens the file and checks that it is a database this store can use: readable, intact, in
// WAL mode, with the settings table in the expected shape. Returns null when it is not.
sqlite3* openUsable(const std::filesystem::path& file, std::string& reason) {
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        reason = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
    // The file may come from anywhere: its schema gets no say in what our statements run.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* raw = nullptr;
    bool ok = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &raw, nullptr) == SQLITE_OK;
    Statement mode(raw);
    ok = ok && sqlite3_step(mode.get()) == SQLITE_ROW &&
         std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0))) == "wal";
    mode.reset();
    // NORMAL in WAL mode: a commit is in the log (and so in the kernel) when it returns, which
    // a killed process cannot undo; flush() makes it reach the platter.
    ok = ok && execute(db, "PRAGMA synchronous=NORMAL");
    ok = ok && execute(db,
                       "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) "
                       "WITHOUT ROWID");
    if (ok) {
        raw = nullptr;
        ok = sqlite3_prepare_v2(db, "SELECT key, value FROM settings LIMIT 0", -1, &raw, nullptr) == SQLITE_OK;
        Statement shape(raw);
    }
    if (ok) {
        raw = nullptr;
        ok = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr) == SQLITE_OK;
        Statement check(raw);
        ok = ok && sqlite3_step(check.get()) == SQLITE_ROW &&
             std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) == "ok";
    }
    if (!ok) {
        reason = sqlite3_errmsg(db);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// Moves the damaged file and its journal files out of the way under one shared suffix.
bool moveAside(const std::filesystem::path& file, std::filesystem::path& movedTo) {
    std::string base = file.string() + ".damaged-" + timestamp();
    std::string target = base;
    std::error_code error;
    for (int attempt = 2; std::filesystem::exists(target, error) && attempt < 100; ++attempt)
        target = base + "-" + std::to_string(attempt);
    std::filesystem::rename(file, target, error);
    if (error) return false;
    for (const char* journal : {"-wal", "-shm"}) {
        std::filesystem::path side = file.string() + journal;
        std::error_code ignored;
        if (std::filesystem::exists(side, ignored)) std::filesystem::rename(side, target + journal, ignored);
    }
    movedTo = target;
    return true;
}

}  // namespace

struct SettingsStore::Statements {
    Statement select;
    Statement upsert;
    Statement erase;
    Statement prefix;
};

std::unique_ptr<SettingsStore> SettingsStore::open(const std::filesystem::path& file, Log& log) {
    std::string reason;
    sqlite3* db = openUsable(file, reason);
    if (!db) {
        std::error_code error;
        bool present = std::filesystem::exists(file, error);
        std::filesystem::path movedTo;
        if (present && moveAside(file, movedTo)) {
            log.warning("settings store " + file.string() + " is not a usable database (" + reason +
                        "); moved aside to " + movedTo.string() + ", starting with empty settings");
            db = openUsable(file, reason);
        }
    }
    bool persistent = db != nullptr;
    if (!db) {
        log.warning("settings store " + file.string() + " cannot be used (" + reason +
                    "); settings are kept in memory for this run only");
        std::string ignored;
        db = openUsable(":memory:", ignored);
        if (!db) {
            // Memory databases report "memory" rather than "wal"; open one without the check.
            sqlite3_open(":memory:", &db);
            execute(db, "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
        }
    }
    std::unique_ptr<SettingsStore> store(new SettingsStore(db, persistent, log));
    if (!store->prepare()) store->reportFailure("prepare");
    return store;
}

Result<std::unique_ptr<SettingsStore>> SettingsStore::openExisting(const std::filesystem::path& file, Log& log) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored)) return fail("no settings store at " + file.string());
    std::string reason;
    sqlite3* db = openUsable(file, reason);
    if (!db) return fail("settings store " + file.string() + " is not a usable database (" + reason + ")");
    std::unique_ptr<SettingsStore> store(new SettingsStore(db, true, log));
    if (!store->prepare()) return fail("settings store " + file.string() + " cannot be read");
    return store;
}

SettingsStore::SettingsStore(sqlite3* db, bool persistent, Log& log)
    : db_(db), persistent_(persistent), log_(log), statements_(std::make_unique<Statements>()) {}

SettingsStore::~SettingsStore() {
    statements_.reset();
    sqlite3_close(db_);
}

bool SettingsStore::prepare() {
    auto make = [this](const char* sql, Statement& out) {
        sqlite3_stmt* raw = nullptr;
        bool ok = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) == SQLITE_OK;
        out.reset(raw);
        return ok;
    };
    return make("SELECT value FROM settings WHERE key = ?1", statements_->select) &&
           make("INSERT INTO settings(key, value) VALUES(?1, ?2) "
                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                statements_->upsert) &&
           make("DELETE FROM settings WHERE key = ?1", statements_->erase) &&
           make("SELECT key FROM settings WHERE substr(key, 1, length(?1)) = ?1 ORDER BY key",
                statements_->prefix);
}

void SettingsStore::reportFailure(std::string_view what) const {
    log_.warning("settings store " + std::string(what) + " failed: " + sqlite3_errmsg(db_));
}

bool SettingsStore::has(std::string_view key) const {
    if (!statements_->select) return false;
    StatementUse use(statements_->select.get());
    bindKey(use.get(), key);
    return sqlite3_step(use.get()) == SQLITE_ROW;
}

int SettingsStore::getInt(std::string_view key, int fallback) const {
    if (!statements_->select) return fallback;
    StatementUse use(statements_->select.get());
    bindKey(use.get(), key);
    if (sqlite3_step(use.get()) != SQLITE_ROW || sqlite3_column_type(use.get(), 0) != SQLITE_INTEGER)
        return fallback;
    sqlite3_int64 value = sqlite3_column_int64(use.get(), 0);
    if (value < INT32_MIN || value > INT32_MAX) return fallback;
    return int(value);
}

float SettingsStore::getFloat(std::string_view key, float fallback) const {
    if (!statements_->select) return fallback;
    StatementUse use(statements_->select.get());
    bindKey(use.get(), key);
    if (sqlite3_step(use.get()) != SQLITE_ROW || sqlite3_column_type(use.get(), 0) != SQLITE_FLOAT)
        return fallback;
    return float(sqlite3_column_double(use.get(), 0));
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) const {
    if (!statements_->select) return std::string(fallback);
    StatementUse use(statements_->select.get());
    bindKey(use.get(), key);
    if (sqlite3_step(use.get()) != SQLITE_ROW || sqlite3_column_type(use.get(), 0) != SQLITE_TEXT)
        return std::string(fallback);
    const unsigned char* text = sqlite3_column_text(use.get(), 0);
    int bytes = sqlite3_column_bytes(use.get(), 0);
    return std::string(reinterpret_cast<const char*>(text), size_t(bytes));
}

void SettingsStore::setInt(std::string_view key, int value) {
    if (!statements_->upsert) return;
    StatementUse use(statements_->upsert.get());
    bindKey(use.get(), key);
    sqlite3_bind_int64(use.get(), 2, value);
    if (sqlite3_step(use.get()) != SQLITE_DONE) reportFailure("write of " + std::string(key));
}

void SettingsStore::setFloat(std::string_view key, float value) {
    if (!statements_->upsert) return;
    StatementUse use(statements_->upsert.get());
    bindKey(use.get(), key);
    // SQLite stores NaN as NULL, which would read back as "no float"; keep it a float.
    sqlite3_bind_double(use.get(), 2, std::isnan(value) ? 0.0 : double(value));
    if (sqlite3_step(use.get()) != SQLITE_DONE) reportFailure("write of " + std::string(key));
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    if (!statements_->upsert) return;
    StatementUse use(statements_->upsert.get());
    bindKey(use.get(), key);
    sqlite3_bind_text(use.get(), 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(use.get()) != SQLITE_DONE) reportFailure("write of " + std::string(key));
}

void SettingsStore::remove(std::string_view key) {
    if (!statements_->erase) return;
    StatementUse use(statements_->erase.get());
    bindKey(use.get(), key);
    if (sqlite3_step(use.get()) != SQLITE_DONE) reportFailure("remove of " + std::string(key));
}

void SettingsStore::flush() {
    if (!persistent_) return;
    // Every committed write is already in the write-ahead log, and whatever has left the log
    // for the database file was synced on the way; so one sync of the log makes them all
    // durable. That is half the disk waits of a full checkpoint, and saves flush after every
    // record.
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log && log->pMethods &&
        log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) == SQLITE_OK)
        return;
    // No log open (nothing written yet) or the sync failed: a full checkpoint syncs both files.
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr) != SQLITE_OK)
        reportFailure("flush");
}

std::vector<std::string> SettingsStore::keysWithPrefix(std::string_view prefix) const {
    std::vector<std::string> keys;
    if (!statements_->prefix) return keys;
    StatementUse use(statements_->prefix.get());
    sqlite3_bind_text(use.get(), 1, prefix.data(), int(prefix.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(use.get()) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(use.get(), 0);
        if (text) keys.emplace_back(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(use.get(), 0)));
    }
    return keys;
}

}  // namespace engine
