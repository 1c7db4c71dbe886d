#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <map>
#include <mutex>

#include <unistd.h>

namespace testsupport {
namespace {

// "Suite.Test" of the running test, with every character a file name might trip on (the "/" of
// parameterised names, the "-" that parts the name from the process id) made a "_".
std::string testName() {
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    std::string name;
    if (const ::testing::TestInfo* test = unit.current_test_info()) {
        name = std::string(test->test_suite_name()) + "." + test->name();
    } else if (const ::testing::TestSuite* suite = unit.current_test_suite()) {
        name = suite->name();  // made in SetUpTestSuite
    } else {
        name = "process";  // made before or after every test
    }
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
        if (!plain) c = '_';
    }
    return name;
}

bool processIsAlive(long pid) { return ::kill(pid_t(pid), 0) == 0 || errno == EPERM; }

// The process id in a folder name "<name>-<pid>" or "<name>-<pid>-<n>", or 0 when the folder is
// not one of this test's.
long folderProcess(const std::string& folder, const std::string& name) {
    if (folder.size() <= name.size() + 1 || folder.compare(0, name.size(), name) != 0 || folder[name.size()] != '-')
        return 0;
    long pid = 0;
    std::size_t i = name.size() + 1;
    for (; i < folder.size() && folder[i] >= '0' && folder[i] <= '9'; ++i) pid = pid * 10 + (folder[i] - '0');
    if (i == name.size() + 1) return 0;
    if (i == folder.size()) return pid;
    if (folder[i] != '-' || i + 1 == folder.size()) return 0;
    for (++i; i < folder.size(); ++i)
        if (folder[i] < '0' || folder[i] > '9') return 0;
    return pid;
}

// Clears what finished processes of the same test left in root; a living process's folders are
// never touched.
void clearLeftovers(const std::filesystem::path& root, const std::string& name) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
        const long pid = folderProcess(entry.path().filename().string(), name);
        if (pid != 0 && pid != long(::getpid()) && !processIsAlive(pid)) std::filesystem::remove_all(entry.path(), ec);
    }
}

// How many folders this process has made per test name, so a second folder in one test (or one
// test repeated by --gtest_repeat) gets a name of its own.
std::string nextFolderName(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, int> made;
    std::lock_guard lock(mutex);
    const int number = ++made[name];
    std::string folder = name + "-" + std::to_string(::getpid());
    if (number > 1) folder += "-" + std::to_string(number);
    return folder;
}

}  // namespace

TestFolder::TestFolder(Kind kind) : kind_(kind) {
    const std::filesystem::path root = kind == Kind::Kept ? PARKLINE_ARTIFACTS_DIR : PARKLINE_TEST_OUTPUT_DIR;
    const std::string name = testName();
    std::filesystem::create_directories(root);
    clearLeftovers(root, name);
    path_ = root / nextFolderName(name);
    // Only a process that is gone and had this process's id can have left a folder of this name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TestFolder::~TestFolder() {
    if (kind_ == Kind::Kept) return;
    if (::testing::Test::HasFailure()) {
        std::cerr << "the failed test's files are kept in " << path_.string() << "\n";
        return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace testsupport
