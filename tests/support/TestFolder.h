#pragma once

#include <filesystem>

namespace testsupport {

// A folder that belongs to one test in one process, so tests that run side by side (ctest -j,
// ctest --repeat, two test runs in one build tree at once) never touch each other's files.
//
// It is named after the running test and the process, `<root>/<Suite.Test>-<pid>`, and is empty
// when made. A scratch folder (under <build>/test-output) is removed when it goes out of scope,
// unless the test failed: then it stays to be looked at. A kept folder (under <build>/artifacts)
// holds pictures and reports meant to be looked at and always stays. Either way the folders a
// finished process of the same test left behind are cleared when the next one is made, so kept
// folders do not pile up over repeated runs.
class TestFolder {
public:
    enum class Kind { Scratch, Kept };

    explicit TestFolder(Kind kind = Kind::Scratch);
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

private:
    std::filesystem::path path_;
    Kind kind_;
};

// The folder of kept pictures and reports of the running test (see TestFolder::Kind::Kept).
inline TestFolder artifactFolder() { return TestFolder(TestFolder::Kind::Kept); }

}  // namespace testsupport
