// Content damaged the way a hostile or careless edit damages it: each kind must fail the check.
#include <gtest/gtest.h>

#include "tests/tools/contentcheck/ContentFolder.h"
#include "tools/contentcheck/LevelCheck.h"
#include "tools/contentcheck/TextTableCheck.h"

namespace contentcheck {
namespace {

using namespace std::string_literals;

TEST(HostileContent, EveryTextTableFaultIsAProblem) {
    // The s suffix keeps the text after the NUL byte, which a plain literal would lose when turned
    // into a string. The byte 0xFD never occurs in valid UTF-8.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"headerless", "crashed,You crashed!\n"},
        {"one column", "Key\ncrashed\n"},
        {"a NUL byte", "Key,Text\ncrashed,You\0crashed\n"s},
        {"an unbalanced quote", "Key,Text\ncrashed,\"You crashed!\n"},
        {"a duplicate key", "Key,Text\ncrashed,A\ncrashed,B\n"},
        {"not UTF-8", "Key,Text\ncrashed,Kaza yapt\xFDn!\n"},
    };
    for (const auto& [name, text] : cases) {
        testing::ContentFolder folder;
        folder.write("Localization/English.csv", text);
        const Problems problems = checkTextTables(folder.path());
        ASSERT_FALSE(problems.empty()) << name;
        EXPECT_EQ(problems[0].where, "Localization/English.csv") << name;
    }
    testing::ContentFolder folder;
    // 3 MiB of one letter has no header either, yet exactly one problem is expected, the one about
    // size.
    folder.write("Localization/English.csv", std::string(3u << 20, 'a'));
    const Problems large = checkTextTables(folder.path());
    ASSERT_EQ(large.size(), 1u);
    EXPECT_NE(large[0].what.find("more than"), std::string::npos) << large[0].what;

    // The shipped tables must pass, which shows that the check does not simply reject every
    // folder.
    testing::ContentFolder shipped;
    shipped.copyShipped("Localization");
    EXPECT_TRUE(checkTextTables(shipped.path()).empty());
}

TEST(HostileContent, ALevelOfAbsurdNumbersIsAProblem) {
    game::LevelData levels;
    levels.levels.resize(2);
    // 1e38 still fits a float, but its square does not, so distances worked out from it overflow.
    // Only the second level is damaged, and labels count from 1, hence career 2; problems from the
    // other level are allowed.
    levels.levels[1].carPosition.position = {1e38f, 1e38f, 1e38f};
    levels.levels[1].finishPos.position = {1e38f, 1e38f, 1e38f};
    const Problems problems = checkCareerLevels(levels, {});
    bool found = false;
    for (const Problem& p : problems) found = found || (p.where == "career 2" && p.what.starts_with("cannot be played"));
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace contentcheck
