#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TestFolder.h"

namespace contentcheck::testing {

// A content folder of the test's own (a TestFolder): the files a case needs written by hand, or
// copied from the shipped content and then damaged.

class ContentFolder {
public:
    const std::filesystem::path& path() const { return root_; }

    void write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }
    void copyShipped(const std::string& relative) const {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::filesystem::copy(std::filesystem::path(PARKLINE_CONTENT_DIR) / relative, root_ / relative,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    void copyWithin(const std::string& from, const std::string& to) const {
        std::filesystem::copy_file(root_ / from, root_ / to, std::filesystem::copy_options::overwrite_existing);
    }

private:
    testsupport::TestFolder folder_;
    std::filesystem::path root_ = folder_.path();
};

}  // namespace contentcheck::testing
