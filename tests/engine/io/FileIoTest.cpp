/*
 * Exercises whole-file reading and writing, and folder creation, against a real scratch folder.
 * Reads carry a byte bound that the caller chooses, and failures come back as results with an
 * error text instead of exceptions. After writes that replace or fail, the tests also list the
 * folder, because a leftover temporary file would be visible only there.
 */
#include "engine/io/FileIo.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "tests/support/TestFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FileIoTest : public testing::Test {
protected:

    // Returns bare names, not full paths. The directory iterator gives no fixed order, so
    // comparing the result with a list is reliable only for a single expected entry.
    std::vector<fs::path> entries() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder_)) found.push_back(entry.path().filename());
        return found;
    }

    testsupport::TestFolder scratch_;
    // Built from scratch_, so it must stay declared after it: members are initialised in
    // declaration order.
    fs::path folder_ = scratch_.path();

};

TEST_F(FileIoTest, WriteThenReadGivesTheSameBytes) {
    // The zeros inside the data would cut it short if it were handled as a C string. The read
    // bound of 6 is exactly the size.
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 255, 0, 128};
    ASSERT_TRUE(writeFileAtomic(folder_ / "a.bin", bytes));
    auto read = readFile(folder_ / "a.bin", 6);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), bytes);
    EXPECT_TRUE(fileExists(folder_ / "a.bin"));
}

TEST_F(FileIoTest, EmptyFileReadsAsEmpty) {
    ASSERT_TRUE(writeTextFileAtomic(folder_ / "empty.txt", ""));
    // A bound of 0 still admits a file of 0 bytes.
    auto read = readTextFile(folder_ / "empty.txt", 0);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), "");
}

TEST_F(FileIoTest, ReadRefusesAFileOverTheBound) {
    ASSERT_TRUE(writeTextFileAtomic(folder_ / "big.txt", "0123456789"));
    // The bound is inclusive: ten bytes pass with 10 and fail with 9.
    EXPECT_TRUE(readTextFile(folder_ / "big.txt", 10).ok());
    auto tooSmall = readTextFile(folder_ / "big.txt", 9);
    ASSERT_FALSE(tooSmall.ok());
    EXPECT_NE(tooSmall.error().find("more than 9"), std::string::npos) << tooSmall.error();
}

TEST_F(FileIoTest, ReadOfAMissingFileOrAFolderFails) {
    EXPECT_FALSE(readFile(folder_ / "missing", 100).ok());
    EXPECT_FALSE(readFile(folder_, 100).ok());
    EXPECT_FALSE(fileExists(folder_ / "missing"));
    EXPECT_FALSE(fileExists(folder_));
    EXPECT_TRUE(directoryExists(folder_));
}

TEST_F(FileIoTest, AtomicWriteReplacesAndLeavesNoTemporary) {
    ASSERT_TRUE(writeTextFileAtomic(folder_ / "save.json", "old contents, longer than the new"));
    ASSERT_TRUE(writeTextFileAtomic(folder_ / "save.json", "new"));
    auto read = readTextFile(folder_ / "save.json", 1024);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value(), "new");
    EXPECT_EQ(entries(), std::vector<fs::path>{"save.json"});
}

TEST_F(FileIoTest, WriteIntoAMissingFolderFailsAndCreatesNothing) {
    auto status = writeTextFileAtomic(folder_ / "no" / "such" / "file.txt", "x");
    EXPECT_FALSE(status.ok());
    EXPECT_FALSE(status.error().empty());
    // Not even the first missing parent, "no", may be left behind.
    EXPECT_TRUE(entries().empty());
}

TEST_F(FileIoTest, WriteOverAFolderFailsAndKeepsIt) {
    fs::create_directories(folder_ / "taken");
    EXPECT_FALSE(writeTextFileAtomic(folder_ / "taken", "x").ok());
    EXPECT_TRUE(directoryExists(folder_ / "taken"));
    EXPECT_EQ(entries(), std::vector<fs::path>{"taken"});
}

TEST_F(FileIoTest, CreateDirectoriesMakesParentsAndAcceptsExisting) {
    const fs::path nested = folder_ / "a" / "b" / "c";
    ASSERT_TRUE(createDirectories(nested));
    EXPECT_TRUE(directoryExists(nested));
    // An existing folder counts as success, but a plain file in the folder's place, or as one of
    // its parents, does not.
    EXPECT_TRUE(createDirectories(nested));
    std::ofstream(folder_ / "plain") << "x";
    EXPECT_FALSE(createDirectories(folder_ / "plain"));
    EXPECT_FALSE(createDirectories(folder_ / "plain" / "below"));
}

}  // namespace
}  // namespace engine
