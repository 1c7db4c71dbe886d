/*
 * Runs SaveLibrary over a settings store on disk and checks how records are keyed, read back with
 * their password and listed. The library works on a store handed to it, so the tests also go to
 * that store directly, to look up a key or to plant values the library did not write. The fixture
 * opens a store for each test.
 */
#include "engine/save/SaveLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TestFolder.h"

namespace {

class SaveLibraryTest : public testing::Test {
protected:
    SaveLibraryTest() {
        log.setQuiet(true);
        store = engine::SettingsStore::open(dir / "settings.db", log);
    }
    ~SaveLibraryTest() override { store.reset(); }

    testsupport::TestFolder folder;
    // Initialised from folder, which therefore has to be declared above it.
    std::filesystem::path dir = folder.path();

    engine::Log log;
    std::unique_ptr<engine::SettingsStore> store;
};

TEST_F(SaveLibraryTest, RecordsLiveUnderPrefixSlashIdentifier) {
    engine::SaveLibrary library(*store, "/home/p/.local/share/parkline");
    EXPECT_FALSE(library.exists("Z2FtZSBkYXRh"));
    EXPECT_TRUE(library.write("Z2FtZSBkYXRh", "{\"playerCoin\":1}", "pw"));
    EXPECT_TRUE(library.exists("Z2FtZSBkYXRh"));
    EXPECT_TRUE(store->has("/home/p/.local/share/parkline/Z2FtZSBkYXRh"));
    EXPECT_EQ(library.read("Z2FtZSBkYXRh", "pw").value(), "{\"playerCoin\":1}");
}

TEST_F(SaveLibraryTest, WritesAreOnDiskForTheNextProcess) {
    {
        engine::SaveLibrary library(*store, "/p");
        ASSERT_TRUE(library.write("Y2Fy0", "{\"rimIndex\":2}", "pw"));
    }
    // Closes the old store first: the assignment below would otherwise open the file again before
    // letting go of it.
    store.reset();
    store = engine::SettingsStore::open(dir / "settings.db", log);
    engine::SaveLibrary library(*store, "/p");
    EXPECT_EQ(library.read("Y2Fy0", "pw").value(), "{\"rimIndex\":2}");
}

TEST_F(SaveLibraryTest, AbsentOrForeignValuesReadAsAbsent) {
    engine::SaveLibrary library(*store, "/p");
    engine::Result<std::string> missing = library.read("nothing", "pw");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error().find("no record"), std::string::npos);
    store->setInt("/p/number", 12);
    // exists() accepts a number under the key, while read() goes on to refuse it.
    EXPECT_TRUE(library.exists("number"));
    EXPECT_FALSE(library.read("number", "pw"));
    store->setString("/p/text", "plain words");
    EXPECT_FALSE(library.read("text", "pw"));
}

TEST_F(SaveLibraryTest, RefusedWriteLeavesThePreviousRecord) {
    engine::SaveLibrary library(*store, "/p");
    ASSERT_TRUE(library.write("id", "{\"v\":1}", "pw"));
    EXPECT_FALSE(library.write("id", std::string(70000, ' '), "pw"));
    EXPECT_EQ(library.read("id", "pw").value(), "{\"v\":1}");
}

TEST_F(SaveLibraryTest, IdentifiersListOnlyThisPrefix) {
    engine::SaveLibrary library(*store, "/p");
    engine::SaveLibrary neighbour(*store, "/p2");
    engine::SaveLibrary nested(*store, "/p/deeper");
    ASSERT_TRUE(library.write("Y2Fy1", "{}", "pw"));
    ASSERT_TRUE(library.write("Y2Fy0", "{}", "pw"));
    ASSERT_TRUE(neighbour.write("other", "{}", "pw"));
    // The key "/p/deeper/inner" also begins with "/p/", so matching the start of a key is not
    // enough to keep it off the list.
    ASSERT_TRUE(nested.write("inner", "{}", "pw"));
    // Sorted, although Y2Fy1 was written first.
    EXPECT_EQ(library.identifiers(), (std::vector<std::string>{"Y2Fy0", "Y2Fy1"}));
    library.remove("Y2Fy0");
    EXPECT_EQ(library.identifiers(), (std::vector<std::string>{"Y2Fy1"}));
}

}  // namespace
