#include "engine/prefs/SettingsStore.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
// Every SQLite database file begins with these 16 bytes, in a header of 100.
constexpr std::string_view kMagic{"SQLite format 3\0", 16};
constexpr std::uintmax_t kHeaderBytes = 100;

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
    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

Statement prepared(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return nullptr;
    return Statement(raw);
}

bool execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::uintmax_t sizeOf(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    return error ? 0 : size;
}

// Why the file cannot be a database before SQLite is asked: SQLite takes a file too short to
// hold a header for an empty database and writes over it, which would lose it silently.
std::string headerProblem(const std::filesystem::path& file, std::uintmax_t size) {
    if (size == 0) return {};
    if (size < kHeaderBytes) return "only " + std::to_string(size) + " bytes, too short for a database";
    char magic[16] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(magic, sizeof magic);
    if (!in || std::string_view(magic, sizeof magic) != kMagic) return "no database header";
    return {};
}

struct Opened {
    sqlite3* db = nullptr;
    int code = SQLITE_OK;
    std::string reason;
};

Opened openDatabase(const std::string& name, int flags) {
    Opened opened;
    opened.code = sqlite3_open_v2(name.c_str(), &opened.db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened.code != SQLITE_OK) {
        opened.reason = opened.db ? sqlite3_errmsg(opened.db) : "cannot open";
        sqlite3_close(opened.db);
        opened.db = nullptr;
        return opened;
    }
    sqlite3_limit(opened.db, SQLITE_LIMIT_LENGTH, SettingsStore::kMaxValueBytes);
    // The file may come from anywhere: its schema gets no say in what our statements run.
    sqlite3_db_config(opened.db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(opened.db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_busy_timeout(opened.db, 2000);
    return opened;
}

// WAL mode, our table, our shape. Sets code and reason when the database refuses.
bool makeReady(Opened& opened) {
    sqlite3* db = opened.db;
    auto refuse = [&opened, db] {
        opened.code = sqlite3_extended_errcode(db);
        opened.reason = sqlite3_errmsg(db);
        return false;
    };
    Statement mode = prepared(db, "PRAGMA journal_mode=WAL");
    if (!mode || sqlite3_step(mode.get()) != SQLITE_ROW) return refuse();
    const unsigned char* modeName = sqlite3_column_text(mode.get(), 0);
    if (!modeName || std::strcmp(reinterpret_cast<const char*>(modeName), "wal") != 0) {
        // A read-only file stays in its old mode without an error.
        opened.code = sqlite3_db_readonly(db, "main") == 1 ? SQLITE_READONLY : SQLITE_ERROR;
        opened.reason = opened.code == SQLITE_READONLY ? "attempt to write a readonly database" : "cannot use WAL mode";
        return false;
    }
    mode.reset();
    // NORMAL in WAL mode: a commit is in the log (and so in the kernel) when it returns, which
    // a killed process cannot undo; flush() makes it reach the platter.
    if (!execute(db, "PRAGMA synchronous=NORMAL") || !execute(db, kCreateTable)) return refuse();
    if (!prepared(db, "SELECT key, value FROM settings LIMIT 0")) return refuse();
    return true;
}

bool isReadOnlyCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
           primary == SQLITE_AUTH;
}

// SQLite's own integrity check; empty when the database is sound, else its first finding.
std::string integrityProblem(sqlite3* db) {
    Statement check = prepared(db, "PRAGMA integrity_check(1)");
    if (!check) return sqlite3_errmsg(db);
    if (sqlite3_step(check.get()) != SQLITE_ROW) return sqlite3_errmsg(db);
    const unsigned char* text = sqlite3_column_text(check.get(), 0);
    std::string found = text ? reinterpret_cast<const char*>(text) : "no answer";
    if (found == "ok") return {};
    for (char& c : found) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    if (found.starts_with("*** in database main *** ")) found.erase(0, 25);
    return found;
}

struct Row {
    std::string key;
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0.0;
    std::string bytes;
};

// Every row that can still be read, in the table's order; stops at the first page that
// cannot (the reason is kept in `stopped`).
std::vector<Row> readableRows(sqlite3* db, std::string& stopped) {
    std::vector<Row> rows;
    Statement scan = prepared(db, "SELECT key, value FROM settings");
    if (!scan) {
        stopped = sqlite3_errmsg(db);
        return rows;
    }
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(scan.get())) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(scan.get(), 0);
        if (!key) continue;
        Row row;
        row.key.assign(reinterpret_cast<const char*>(key), size_t(sqlite3_column_bytes(scan.get(), 0)));
        row.type = sqlite3_column_type(scan.get(), 1);
        if (row.type == SQLITE_INTEGER) row.integer = sqlite3_column_int64(scan.get(), 1);
        if (row.type == SQLITE_FLOAT) row.real = sqlite3_column_double(scan.get(), 1);
        if (row.type == SQLITE_TEXT || row.type == SQLITE_BLOB) {
            const void* data = row.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(scan.get(), 1))
                                                       : sqlite3_column_blob(scan.get(), 1);
            if (data) row.bytes.assign(static_cast<const char*>(data), size_t(sqlite3_column_bytes(scan.get(), 1)));
        }
        rows.push_back(std::move(row));
    }
    if (step != SQLITE_DONE) stopped = sqlite3_errmsg(db);
    return rows;
}

bool insertRows(sqlite3* db, const std::vector<Row>& rows) {
    if (!execute(db, "BEGIN IMMEDIATE")) return false;
    Statement insert = prepared(db, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)");
    bool ok = insert != nullptr;
    for (const Row& row : rows) {
        if (!ok) break;
        StatementUse use(insert.get());
        bindText(use.get(), 1, row.key);
        switch (row.type) {
            case SQLITE_INTEGER: sqlite3_bind_int64(use.get(), 2, row.integer); break;
            case SQLITE_FLOAT: sqlite3_bind_double(use.get(), 2, row.real); break;
            case SQLITE_TEXT: bindText(use.get(), 2, row.bytes); break;
            case SQLITE_BLOB:
                sqlite3_bind_blob(use.get(), 2, row.bytes.data(), int(row.bytes.size()), SQLITE_TRANSIENT);
                break;
            default: sqlite3_bind_null(use.get(), 2); break;
        }
        ok = sqlite3_step(use.get()) == SQLITE_DONE;
    }
    insert.reset();
    if (ok) return execute(db, "COMMIT");
    execute(db, "ROLLBACK");
    return false;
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

// A URI naming the file, for the flags that only URIs carry.
std::string fileUri(const std::filesystem::path& file, const char* parameters) {
    std::string uri = "file:";
    for (unsigned char c : std::filesystem::absolute(file).string()) {
        if (c == '?' || c == '#' || c == '%' || c < 0x21 || c >= 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += char(c);
        }
    }
    return uri + "?" + parameters;
}

sqlite3* emptyMemoryStore() {
    Opened memory = openDatabase(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (memory.db) execute(memory.db, kCreateTable);
    return memory.db;
}

// The readable content of a file this process cannot write, copied into memory so the game can
// go on changing it for the rest of the run.
sqlite3* memoryCopyOf(const std::filesystem::path& file, std::string& note) {
    sqlite3* memory = emptyMemoryStore();
    if (!memory) return nullptr;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return memory;
    // A WAL database opened read-only needs its shared-memory file; where that cannot be made,
    // an immutable open still reads what the main file holds.
    for (const std::string& name : {fileUri(file, "mode=ro"), fileUri(file, "immutable=1")}) {
        Opened source = openDatabase(name, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        if (!source.db) continue;
        std::string problem = integrityProblem(source.db);
        if (problem.starts_with("unable to open") || problem.starts_with("attempt to write")) {
            sqlite3_close(source.db);
            continue;
        }
        std::string stopped;
        std::vector<Row> rows = readableRows(source.db, stopped);
        sqlite3_close(source.db);
        if (!problem.empty()) note = "; it is also damaged (" + problem + ")";
        insertRows(memory, rows);
        note = std::to_string(rows.size()) + " settings were read from it" + note;
        return memory;
    }
    note = "nothing could be read from it";
    return memory;
}

}  // namespace

struct SettingsStore::Statements {
    Statement has;
    Statement select;
    Statement upsert;
    Statement erase;
    Statement rename;
    Statement prefix;
};

std::unique_ptr<SettingsStore> SettingsStore::open(const std::filesystem::path& file, Log& log) {
    std::error_code error;
    const bool present = std::filesystem::is_regular_file(file, error);
    const std::uintmax_t size = present ? sizeOf(file) : 0;
    std::string damage = present ? headerProblem(file, size) : std::string();
    if (present && size == 0 && sizeOf(file.string() + "-wal") == 0) {
        log.warning("settings store " + file.string() + " is an empty file (0 bytes): nothing saved is in it; "
                    "starting with empty settings");
    }

    Opened opened;
    std::vector<Row> salvaged;
    std::string stopped;
    if (damage.empty()) {
        opened = openDatabase(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (opened.db && makeReady(opened)) {
            damage = integrityProblem(opened.db);
            if (damage.empty()) {
                std::unique_ptr<SettingsStore> store(new SettingsStore(opened.db, true, log));
                if (store->prepare()) return store;
                damage = sqlite3_errmsg(opened.db);
                store.reset();
                opened.db = nullptr;
            }
        } else if (!isReadOnlyCode(opened.code)) {
            damage = opened.reason;
        }
        if (opened.db && !damage.empty()) salvaged = readableRows(opened.db, stopped);
        if (opened.db) sqlite3_close(opened.db);
        opened.db = nullptr;
    }

    if (!damage.empty()) {
        std::filesystem::path movedTo;
        if (moveAside(file, movedTo)) {
            Opened fresh = openDatabase(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            if (fresh.db && makeReady(fresh) && insertRows(fresh.db, salvaged)) {
                std::string kept = salvaged.empty() ? "nothing in it could be read"
                                                    : std::to_string(salvaged.size()) +
                                                          " settings could still be read and are kept in a fresh store";
                if (!stopped.empty() && !salvaged.empty()) kept += " (reading stopped at: " + stopped + ")";
                log.warning("settings store " + file.string() + " is damaged (" + damage + "); " + kept +
                            "; the damaged file is moved aside to " + movedTo.string());
                std::unique_ptr<SettingsStore> store(new SettingsStore(fresh.db, true, log));
                if (store->prepare()) return store;
            } else {
                sqlite3_close(fresh.db);
                opened.reason = fresh.reason.empty() ? "cannot make a fresh store" : fresh.reason;
            }
        } else {
            opened.reason = "damaged (" + damage + ") and cannot be moved aside";
        }
        // No fresh file could be made: the salvaged rows live in memory for this run.
        sqlite3* memory = emptyMemoryStore();
        if (memory) insertRows(memory, salvaged);
        log.warning("settings store " + file.string() + " cannot be used (" + opened.reason + "); " +
                    std::to_string(salvaged.size()) + " settings are kept in memory, and changes will not be saved");
        std::unique_ptr<SettingsStore> store(new SettingsStore(memory, false, log));
        store->prepare();
        return store;
    }

    // The file or its folder cannot be written: show what is stored, keep changes for the run.
    std::string note;
    sqlite3* memory = memoryCopyOf(file, note);
    std::string what = present ? note : "there is no store to read";
    log.warning("settings store " + file.string() + " cannot be written (" + opened.reason + "): " + what +
                ", but changes will not be saved");
    std::unique_ptr<SettingsStore> store(new SettingsStore(memory, false, log));
    store->prepare();
    return store;
}

Result<std::unique_ptr<SettingsStore>> SettingsStore::openExisting(const std::filesystem::path& file, Log& log) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored)) return fail("no settings store at " + file.string());
    const std::string header = headerProblem(file, sizeOf(file));
    if (!header.empty()) return fail("settings store " + file.string() + " is not a usable database (" + header + ")");
    Opened opened = openDatabase(file.string(), SQLITE_OPEN_READWRITE);
    if (opened.db && !makeReady(opened)) {
        sqlite3_close(opened.db);
        opened.db = nullptr;
    }
    if (!opened.db) return fail("settings store " + file.string() + " is not a usable database (" + opened.reason + ")");
    if (std::string problem = integrityProblem(opened.db); !problem.empty()) {
        sqlite3_close(opened.db);
        return fail("settings store " + file.string() + " is not a usable database (" + problem + ")");
    }
    std::unique_ptr<SettingsStore> store(new SettingsStore(opened.db, true, log));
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
    if (!db_) return false;
    auto make = [this](const char* sql, Statement& out) {
        sqlite3_stmt* raw = nullptr;
        bool ok = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) == SQLITE_OK;
        out.reset(raw);
        return ok;
    };
    return make("SELECT 1 FROM settings WHERE key = ?1", statements_->has) &&
           make("SELECT value FROM settings WHERE key = ?1", statements_->select) &&
           make("INSERT INTO settings(key, value) VALUES(?1, ?2) "
                "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                statements_->upsert) &&
           make("DELETE FROM settings WHERE key = ?1", statements_->erase) &&
           make("UPDATE settings SET key = ?2 WHERE key = ?1", statements_->rename) &&
           make("SELECT key FROM settings WHERE substr(key, 1, length(?1)) = ?1 ORDER BY key",
                statements_->prefix);
}

void SettingsStore::reportReadFailure(std::string_view key, const std::string& reason) const {
    if (!readFailuresLogged_.insert(std::string(key)).second) return;
    log_.warning("settings store: the value of " + std::string(key) + " cannot be read (" + reason +
                 "); it counts as absent");
}

Failure SettingsStore::writeFailure(const std::string& what) {
    const std::string reason = db_ ? sqlite3_errmsg(db_) : "no database";
    if (writeFailuresLogged_.insert(reason).second) log_.warning("settings store " + what + " failed: " + reason);
    return Failure{what + " failed: " + reason};
}

bool SettingsStore::has(std::string_view key) const {
    if (!statements_->has) return false;
    StatementUse use(statements_->has.get());
    bindText(use.get(), 1, key);
    const int step = sqlite3_step(use.get());
    if (step != SQLITE_ROW && step != SQLITE_DONE) reportReadFailure(key, sqlite3_errmsg(db_));
    return step == SQLITE_ROW;
}

int SettingsStore::getInt(std::string_view key, int fallback) const {
    if (!statements_->select) return fallback;
    StatementUse use(statements_->select.get());
    bindText(use.get(), 1, key);
    const int step = sqlite3_step(use.get());
    if (step != SQLITE_ROW) {
        if (step != SQLITE_DONE) reportReadFailure(key, sqlite3_errmsg(db_));
        return fallback;
    }
    if (sqlite3_column_type(use.get(), 0) != SQLITE_INTEGER) return fallback;
    sqlite3_int64 value = sqlite3_column_int64(use.get(), 0);
    if (value < INT32_MIN || value > INT32_MAX) return fallback;
    return int(value);
}

float SettingsStore::getFloat(std::string_view key, float fallback) const {
    if (!statements_->select) return fallback;
    StatementUse use(statements_->select.get());
    bindText(use.get(), 1, key);
    const int step = sqlite3_step(use.get());
    if (step != SQLITE_ROW) {
        if (step != SQLITE_DONE) reportReadFailure(key, sqlite3_errmsg(db_));
        return fallback;
    }
    if (sqlite3_column_type(use.get(), 0) != SQLITE_FLOAT) return fallback;
    return float(sqlite3_column_double(use.get(), 0));
}

Result<std::optional<std::string>> SettingsStore::readString(std::string_view key) const {
    if (!statements_->select) return fail("the settings store cannot be read");
    StatementUse use(statements_->select.get());
    bindText(use.get(), 1, key);
    const int step = sqlite3_step(use.get());
    if (step == SQLITE_DONE) return std::optional<std::string>();
    // The caller says what could not be read; the store adds no line of its own.
    if (step != SQLITE_ROW) return fail(sqlite3_errmsg(db_));
    if (sqlite3_column_type(use.get(), 0) != SQLITE_TEXT) return fail("the stored value is not text");
    const unsigned char* text = sqlite3_column_text(use.get(), 0);
    if (!text) return fail("out of memory reading the value");
    return std::optional<std::string>(
        std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(use.get(), 0))));
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) const {
    if (!statements_->select) return std::string(fallback);
    StatementUse use(statements_->select.get());
    bindText(use.get(), 1, key);
    const int step = sqlite3_step(use.get());
    if (step != SQLITE_ROW) {
        if (step != SQLITE_DONE) reportReadFailure(key, sqlite3_errmsg(db_));
        return std::string(fallback);
    }
    if (sqlite3_column_type(use.get(), 0) != SQLITE_TEXT) return std::string(fallback);
    const unsigned char* text = sqlite3_column_text(use.get(), 0);
    if (!text) return std::string(fallback);
    return std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(use.get(), 0)));
}

Result<> SettingsStore::setInt(std::string_view key, int value) {
    if (!statements_->upsert) return fail("the settings store cannot be written");
    StatementUse use(statements_->upsert.get());
    bindText(use.get(), 1, key);
    sqlite3_bind_int64(use.get(), 2, value);
    if (sqlite3_step(use.get()) != SQLITE_DONE) return writeFailure("write of " + std::string(key));
    return {};
}

Result<> SettingsStore::setFloat(std::string_view key, float value) {
    if (!statements_->upsert) return fail("the settings store cannot be written");
    StatementUse use(statements_->upsert.get());
    bindText(use.get(), 1, key);
    // SQLite stores NaN as NULL, which would read back as "no float"; keep it a float.
    sqlite3_bind_double(use.get(), 2, std::isnan(value) ? 0.0 : double(value));
    if (sqlite3_step(use.get()) != SQLITE_DONE) return writeFailure("write of " + std::string(key));
    return {};
}

Result<> SettingsStore::setString(std::string_view key, std::string_view value) {
    if (!statements_->upsert) return fail("the settings store cannot be written");
    StatementUse use(statements_->upsert.get());
    bindText(use.get(), 1, key);
    bindText(use.get(), 2, value);
    if (sqlite3_step(use.get()) != SQLITE_DONE) return writeFailure("write of " + std::string(key));
    return {};
}

Result<> SettingsStore::remove(std::string_view key) {
    if (!statements_->erase) return fail("the settings store cannot be written");
    StatementUse use(statements_->erase.get());
    bindText(use.get(), 1, key);
    if (sqlite3_step(use.get()) != SQLITE_DONE) return writeFailure("remove of " + std::string(key));
    return {};
}

Result<> SettingsStore::renameKeys(const std::vector<std::pair<std::string, std::string>>& fromTo) {
    if (!statements_->rename || !statements_->erase) return fail("the settings store cannot be written");
    if (!execute(db_, "BEGIN IMMEDIATE")) return writeFailure("rename");
    // A row is rewritten whole when its key changes, and a value too large to read must still
    // move: for the rename only, the bound is SQLite's own.
    const int bound = sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, 0x7fffffff);
    bool ok = true;
    for (const auto& [from, to] : fromTo) {
        if (from == to) continue;
        {
            StatementUse erase(statements_->erase.get());
            bindText(erase.get(), 1, to);
            ok = sqlite3_step(erase.get()) == SQLITE_DONE;
        }
        if (!ok) break;
        StatementUse rename(statements_->rename.get());
        bindText(rename.get(), 1, from);
        bindText(rename.get(), 2, to);
        ok = sqlite3_step(rename.get()) == SQLITE_DONE;
        if (!ok) break;
    }
    ok = ok && execute(db_, "COMMIT");
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, bound);
    if (ok) return {};
    Failure failure = writeFailure("rename");
    execute(db_, "ROLLBACK");
    return failure;
}

Result<> SettingsStore::flush() {
    if (!persistent_) return fail("the settings store is kept in memory: nothing reaches the disk");
    // Every committed write is already in the write-ahead log, and whatever has left the log
    // for the database file was synced on the way; so one sync of the log makes them all
    // durable. That is half the disk waits of a full checkpoint, and saves flush after every
    // record.
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log && log->pMethods &&
        log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) == SQLITE_OK)
        return {};
    // No log open (nothing written yet) or the sync failed: a full checkpoint syncs both files.
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr) != SQLITE_OK)
        return writeFailure("flush");
    return {};
}

std::vector<std::string> SettingsStore::keysWithPrefix(std::string_view prefix) const {
    std::vector<std::string> keys;
    if (!statements_->prefix) return keys;
    StatementUse use(statements_->prefix.get());
    bindText(use.get(), 1, prefix);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(use.get())) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(use.get(), 0);
        if (text) keys.emplace_back(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(use.get(), 0)));
    }
    if (step != SQLITE_DONE) reportReadFailure(prefix, sqlite3_errmsg(db_));
    return keys;
}

}  // namespace engine
