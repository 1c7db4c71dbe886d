/*
 * Checks the test folders by making them on disk and looking at what is there before and after
 * they go out of scope. The inner blocks matter, since the destructor does the removing and the
 * path has to be copied out before it runs. Folder names come from the running test, so a test
 * that spells out such a name must match its own suite and test name.
 */
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The id of a process that has finished and been reaped: no living process has it.
long finishedProcess() {
    const pid_t child = fork();
    // _exit skips the exit handlers and stream flushing that the child copied from the test
    // program.
    if (child == 0) _exit(0);
    int status = 0;
    // Without the wait the child would remain a zombie, which kill(pid, 0) still finds, and its
    // folder would count as a living process's.
    waitpid(child, &status, 0);
    return long(child);
}

TEST(TestFolder, IsNamedAfterTheTestAndTheProcessAndStartsEmpty) {
    const testsupport::TestFolder folder;
    // The first folder a process makes for a test has no number after the process id; a second one
    // would end in "-2".
    EXPECT_EQ(folder.path().filename().string(),
              "TestFolder.IsNamedAfterTheTestAndTheProcessAndStartsEmpty-" + std::to_string(::getpid()));
    ASSERT_TRUE(fs::is_directory(folder.path()));
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(TestFolder, ASecondFolderInOneTestIsAnotherFolder) {
    const testsupport::TestFolder first, second;
    EXPECT_NE(first.path(), second.path());
    EXPECT_EQ(first.path().parent_path(), second.path().parent_path());
}

TEST(TestFolder, AScratchFolderGoesWithItsFilesWhenThePassingTestIsDone) {
    fs::path kept;
    {
        const testsupport::TestFolder folder;
        kept = folder.path();
        fs::create_directories(folder / "a" / "b");
        std::ofstream(folder / "a" / "b" / "c.txt") << "c";
    }
    EXPECT_FALSE(fs::exists(kept));
}

TEST(TestFolder, AKeptFolderStaysApartFromTheScratchFolders) {
    fs::path kept;
    {
        const testsupport::TestFolder pictures = testsupport::artifactFolder();
        const testsupport::TestFolder scratch;
        kept = pictures.path();
        // Different parents, so clearing one kind of folder does not reach the other.
        EXPECT_NE(pictures.path().parent_path(), scratch.path().parent_path());
        std::ofstream(pictures / "shot.ppm") << "P6";
    }
    EXPECT_TRUE(fs::exists(kept / "shot.ppm"));
}

// What an earlier run of the same test left is cleared once its process is gone; a folder of a
// process that still runs, or of another test, is never touched.
TEST(TestFolder, LeftoversOfFinishedRunsOfTheSameTestAreCleared) {
    // Has to equal this test's own name, or the folders made below would not count as its
    // leftovers.
    const std::string name = "TestFolder.LeftoversOfFinishedRunsOfTheSameTestAreCleared";
    fs::path root;
    {
        // Made only to learn the scratch root; it is gone again before the leftovers are laid out.
        const testsupport::TestFolder probe;
        root = probe.path().parent_path();
    }
    const fs::path gone = root / (name + "-" + std::to_string(finishedProcess()));
    const fs::path goneSecond = root / (name + "-" + std::to_string(finishedProcess()) + "-2");
    // The parent process is still running while this test does, so its id serves as a living one.
    const fs::path living = root / (name + "-" + std::to_string(::getppid()));
    const fs::path otherTest = root / ("TestFolder.Other-" + std::to_string(finishedProcess()));
    // Begins with the full test name but goes on with "Too" where the "-" should be, so a match on
    // the beginning alone would wrongly clear it.
    const fs::path longerName = root / (name + "Too-" + std::to_string(finishedProcess()));
    for (const fs::path& folder : {gone, goneSecond, living, otherTest, longerName}) fs::create_directories(folder / "x");

    // The constructor does the clearing, so the leftovers have to exist before this line.
    const testsupport::TestFolder folder;
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_FALSE(fs::exists(goneSecond));
    EXPECT_TRUE(fs::exists(living / "x"));
    EXPECT_TRUE(fs::exists(otherTest / "x"));
    EXPECT_TRUE(fs::exists(longerName / "x"));
    // These three outlive the check by design and have to be removed by hand.
    for (const fs::path& left : {living, otherTest, longerName}) fs::remove_all(left);
}

}  // namespace
