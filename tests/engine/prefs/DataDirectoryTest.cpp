/*
 * Checks how the folder for saved data is chosen and made ready. The command line is searched for
 * the option, the option and two environment-style paths are weighed in a fixed order, and
 * preparing also creates the chosen folder. Failures come back as a text in the result beside an
 * empty directory, not as exceptions.
 */
#include "engine/prefs/DataDirectory.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TestFolder.h"

namespace {

TEST(DataDirectory, ChoosesOptionThenXdgThenHome) {
    struct Case {
        const char* name;
        engine::DataDirectorySources sources;
        std::filesystem::path expected;
    };
    // The option is used as given, without a subfolder, while the other two sources get one
    // appended. Paths are normalised: "/opt/save/" loses its slash and "/a/./b/../c" becomes
    // "/a/c".
    const Case cases[] = {
        {"option wins", {"/opt/save/", "/xdg", "/home/p"}, "/opt/save"},
        {"xdg next", {std::nullopt, "/xdg", "/home/p"}, "/xdg/parkline"},
        {"relative xdg ignored", {std::nullopt, "xdg", "/home/p"}, "/home/p/.local/share/parkline"},
        {"home last", {std::nullopt, "", "/home/p"}, "/home/p/.local/share/parkline"},
        {"dots folded", {"/a/./b/../c", "", ""}, "/a/c"},
    };
    for (const Case& c : cases) {
        engine::DataDirectoryResult result = engine::chooseDataDirectory(c.sources);
        EXPECT_TRUE(result.error.empty()) << c.name << ": " << result.error;
        EXPECT_EQ(result.directory, c.expected) << c.name;
    }
}

TEST(DataDirectory, RelativeOptionBecomesAbsolute) {
    engine::DataDirectoryResult result = engine::chooseDataDirectory({"saves", "", ""});
    // A relative option counts from the working directory, whereas a relative XDG path is passed
    // over.
    EXPECT_EQ(result.directory, std::filesystem::current_path() / "saves");
}

TEST(DataDirectory, NothingSetIsAnError) {
    engine::DataDirectoryResult result = engine::chooseDataDirectory({std::nullopt, "", ""});
    EXPECT_TRUE(result.directory.empty());
    EXPECT_FALSE(result.error.empty());
}

TEST(DataDirectory, FindsTheOptionInBothSpellings) {
    const char* separate[] = {"game", "--headless", "--data-dir", "/d1"};
    const char* joined[] = {"game", "--data-dir=/d2"};
    const char* dangling[] = {"game", "--data-dir"};
    // This one begins with the option's full text, so a bare prefix match would take it by
    // mistake.
    const char* absent[] = {"game", "--data-directory", "/x"};
    EXPECT_EQ(engine::findDataDirOption(4, separate), std::filesystem::path("/d1"));
    EXPECT_EQ(engine::findDataDirOption(2, joined), std::filesystem::path("/d2"));
    // The name comes last with no value after it; the search must not read past the given count.
    EXPECT_EQ(engine::findDataDirOption(2, dangling), std::nullopt);
    EXPECT_EQ(engine::findDataDirOption(3, absent), std::nullopt);
}

TEST(DataDirectory, PrepareCreatesMissingFolders) {
    testsupport::TestFolder temp;
    // Neither x nor y exists yet, so several levels have to be created at once.
    engine::DataDirectoryResult result = engine::prepareDataDirectory({std::nullopt, (temp.path() / "x/y").string(), ""});
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "x/y/parkline"));
    EXPECT_EQ(engine::settingsFile(result.directory), temp.path() / "x/y/parkline/settings.db");
}

TEST(DataDirectory, PrepareReportsAFileInTheWay) {
    testsupport::TestFolder temp;
    std::filesystem::path blocker = temp.path() / "file";
    { std::ofstream(blocker) << "x"; }
    // A regular file stands where a parent folder is needed, so creating the folder must fail.
    engine::DataDirectoryResult result = engine::prepareDataDirectory({blocker / "sub", "", ""});
    EXPECT_TRUE(result.directory.empty());
    EXPECT_FALSE(result.error.empty());
}

}  // namespace
