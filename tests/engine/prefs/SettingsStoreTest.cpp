/*
 * Checks a key-value settings store kept in an SQLite file: typed values, prefix listing, damaged
 * or unusable files, and writes outliving a killed process. The fixture gives each test its own
 * folder and a log that collects warnings, since the store reports trouble there and still hands
 * back a working store. Open moves a damaged file aside or falls back to memory, while
 * openExisting returns an error and leaves the disk as it was. Tests close a store by letting it
 * go out of scope before reading the file again.
 */
#include "engine/prefs/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>

#include "tests/support/TestFolder.h"

namespace {

struct CapturedLog {
    engine::Log log;
    std::vector<std::string> warnings;
    CapturedLog() {
        log.setQuiet(true);
        // The callback holds this, so the object must stay where it was built: a copy or move
        // would leave the log writing to the old one.
        log.setCapture([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
        });
    }
};

class SettingsStoreTest : public testing::Test {
protected:
    std::filesystem::path file() const { return dir.path() / "settings.db"; }
    std::unique_ptr<engine::SettingsStore> open() { return engine::SettingsStore::open(file(), logs.log); }

    testsupport::TestFolder dir;
    CapturedLog logs;
};

TEST_F(SettingsStoreTest, ValuesSurviveReopenWithTheirTypes) {
    {
        auto store = open();
        store->flush();  // nothing written yet: no log to sync
        store->setInt("coins", -1500000);
        store->setFloat("volume", 0.25f);
        store->setString("language", "Türkçe");
        store->setString("empty", "");
        // The length is given because a plain literal would end at its zero byte and store just
        // "a".
        store->setString("zero\0byte", std::string_view("a\0b", 3));
        store->flush();
    }
    // The first store was closed at the end of its block, so these values come from the disk.
    auto store = open();
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(store->getInt("coins"), -1500000);
    EXPECT_FLOAT_EQ(store->getFloat("volume"), 0.25f);
    EXPECT_EQ(store->getString("language"), "Türkçe");
    EXPECT_TRUE(store->has("empty"));
    EXPECT_EQ(store->getString("empty", "fallback"), "");
    EXPECT_EQ(store->getString("zero\0byte"), std::string("a\0b", 3));
    EXPECT_TRUE(logs.warnings.empty());
}

TEST_F(SettingsStoreTest, WrongTypeOrMissingKeyGivesTheFallback) {
    auto store = open();
    store->setInt("int", 7);
    store->setFloat("float", 1.5f);
    store->setString("string", "12");
    EXPECT_EQ(store->getInt("float", -1), -1);
    // Even text that reads as a number is not converted: "12" asked for as an int gives the
    // fallback.
    EXPECT_EQ(store->getInt("string", -1), -1);
    EXPECT_EQ(store->getFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(store->getFloat("string", -1.0f), -1.0f);
    EXPECT_EQ(store->getString("int", "x"), "x");
    EXPECT_EQ(store->getString("float", "x"), "x");
    EXPECT_EQ(store->getInt("missing", 42), 42);
    EXPECT_FALSE(store->has("missing"));
}

TEST_F(SettingsStoreTest, SetReplacesAcrossTypesAndRemoveDeletes) {
    auto store = open();
    store->setInt("key", 1);
    store->setString("key", "now text");
    // A key holds one value of one type, so writing text leaves no integer behind.
    EXPECT_EQ(store->getInt("key", -1), -1);
    EXPECT_EQ(store->getString("key"), "now text");
    store->remove("key");
    EXPECT_FALSE(store->has("key"));
    store->remove("never there");
    store->flush();
    EXPECT_TRUE(logs.warnings.empty());
}

TEST_F(SettingsStoreTest, KeysWithPrefixListsOnlyMatchingKeysInOrder) {
    auto store = open();
    // "/data2/c" and "/dat" come close to the prefix without matching, and b is written before a
    // so that the order cannot come from insertion.
    for (const char* key : {"/data/b", "/data/a", "/data2/c", "/dat", "other"}) store->setString(key, "v");
    EXPECT_EQ(store->keysWithPrefix("/data/"), (std::vector<std::string>{"/data/a", "/data/b"}));
    EXPECT_EQ(store->keysWithPrefix("").size(), 5u);
}

TEST_F(SettingsStoreTest, GarbageFileIsMovedAsideAndAnEmptyStoreIsUsed) {
    const std::string garbage(5000, 'x');
    std::ofstream(file(), std::ios::binary) << garbage;
    auto store = open();
    ASSERT_EQ(logs.warnings.size(), 1u);
    EXPECT_NE(logs.warnings[0].find("moved aside"), std::string::npos) << logs.warnings[0];
    EXPECT_TRUE(store->isPersistent());
    EXPECT_FALSE(store->has("anything"));
    store->setInt("after", 3);
    EXPECT_EQ(store->getInt("after"), 3);

    int damaged = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        // SQLite may keep -wal and -shm files beside a database; if those were moved along, they
        // are not counted as damaged stores of their own.
        if (name.starts_with("settings.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            ++damaged;
            // "settings.db.damaged-" + YYYYmmdd-HHMMSS
            EXPECT_EQ(name.size(), std::string("settings.db.damaged-20260101-120000").size()) << name;
            // The full size shows that the old content was kept, not rewritten.
            EXPECT_EQ(std::filesystem::file_size(entry.path()), garbage.size());
        }
    }
    EXPECT_EQ(damaged, 1);
}

TEST_F(SettingsStoreTest, DatabaseOfAnotherShapeIsMovedAside) {
    // Another program's database under our name: a real database, but not our table.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE settings(name TEXT, amount INTEGER)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed first, so that no open connection holds the file when the store moves it.
    sqlite3_close(other);
    auto store = open();
    EXPECT_EQ(logs.warnings.size(), 1u);
    store->setInt("x", 1);
    EXPECT_EQ(store->getInt("x"), 1);
}

TEST_F(SettingsStoreTest, EmptyFileIsAnEmptyStoreNotDamage) {
    // Opening the stream creates a file of zero bytes, which SQLite takes for a new, empty
    // database.
    std::ofstream(file(), std::ios::binary).flush();
    auto store = open();
    EXPECT_TRUE(logs.warnings.empty());
    store->setInt("x", 1);
    EXPECT_EQ(store->getInt("x"), 1);
}

TEST_F(SettingsStoreTest, TruncatedDatabaseIsMovedAside) {
    {
        auto store = open();
        // 500 values of 200 characters make at least 100,000 bytes, so the database spans many
        // pages.
        for (int i = 0; i < 500; ++i) store->setString("key" + std::to_string(i), std::string(200, 'v'));
        store->flush();
    }
    // The write-ahead log could still hold the pages about to be cut off, so it goes first.
    // Removing a file that is not there is no error.
    std::filesystem::remove(file().string() + "-wal");
    std::filesystem::remove(file().string() + "-shm");
    // 100 bytes leave no more than the database header, with none of the rows.
    std::filesystem::resize_file(file(), 100);
    auto store = open();
    EXPECT_EQ(logs.warnings.size(), 1u);
    EXPECT_FALSE(store->has("key0"));
}

TEST_F(SettingsStoreTest, UnusableLocationFallsBackToMemory) {
    // SQLite creates a missing file but not missing folders, so opening here fails.
    std::filesystem::path missing = dir.path() / "no" / "such" / "folder" / "settings.db";
    auto store = engine::SettingsStore::open(missing, logs.log);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->isPersistent());
    EXPECT_EQ(logs.warnings.size(), 1u);
    store->setInt("k", 5);
    EXPECT_EQ(store->getInt("k"), 5);
    store->flush();
}

TEST_F(SettingsStoreTest, OpenExistingNeverCreatesOrMovesAside) {
    auto missing = engine::SettingsStore::openExisting(file(), logs.log);
    EXPECT_FALSE(missing);
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_NE(missing.error().find("no settings store"), std::string::npos);

    std::ofstream(file(), std::ios::binary) << std::string(3000, 'z');
    auto damaged = engine::SettingsStore::openExisting(file(), logs.log);
    EXPECT_FALSE(damaged);
    EXPECT_NE(damaged.error().find("not a usable database"), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(file()), 3000u);

    std::filesystem::remove(file());
    // The store is a temporary and closes at the end of this statement, before the file is opened
    // again.
    open()->setInt("k", 4);
    auto existing = engine::SettingsStore::openExisting(file(), logs.log);
    ASSERT_TRUE(existing) << existing.error();
    ASSERT_NE(existing.value(), nullptr);
    EXPECT_EQ(existing.value()->getInt("k"), 4);
}

// Every write that returned before the process was killed must be found afterwards.
TEST_F(SettingsStoreTest, EveryCompletedWriteSurvivesKillNine) {
    // The child sends each number through this pipe only after its write has returned, so a number
    // the parent reads stands for a completed write.
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(reports[0]);
        engine::Log log;
        log.setQuiet(true);
        // Opened after the fork, because an SQLite connection must not be carried into a child
        // process.
        auto store = engine::SettingsStore::open(file(), log);
        for (int i = 0; i < 1000000; ++i) {
            store->setString("burst/" + std::to_string(i), "value " + std::to_string(i));
            // _exit skips destructors and exit handlers, which would otherwise run a second time
            // in the child and delete the folder the parent still needs.
            if (write(reports[1], &i, sizeof i) != sizeof i) _exit(3);
        }
        _exit(0);
    }
    // While the parent kept its own writing end open, the last reading loop would never see the
    // end of the pipe and would wait for ever.
    close(reports[1]);
    std::set<int> reported;
    int value = 0;
    while (reported.size() < 300 && read(reports[0], &value, sizeof value) == sizeof value) reported.insert(value);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Makes sure the child was killed in mid-burst and had not finished or failed by itself.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    while (read(reports[0], &value, sizeof value) == sizeof value) reported.insert(value);
    close(reports[0]);

    ASSERT_GE(reported.size(), 300u);
    auto store = open();
    EXPECT_TRUE(logs.warnings.empty()) << logs.warnings.front();
    for (int i : reported) {
        ASSERT_EQ(store->getString("burst/" + std::to_string(i)), "value " + std::to_string(i)) << i;
    }
    // Nothing beyond the burst's own keys was written, and the keys run without gaps.
    std::vector<std::string> keys = store->keysWithPrefix("burst/");
    EXPECT_GE(keys.size(), reported.size());
    // The kill can fall between a write and its report, so one key more than reported is allowed:
    // 300 reports may go with 301 keys.
    EXPECT_LE(keys.size(), reported.size() + 1);
}

}  // namespace
