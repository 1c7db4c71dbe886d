/*
 * Checks the text form of object paths in both directions. splitPath cuts a path at its slashes
 * and reads a number in final brackets as the occurrence, counted from 0, while formatSegment and
 * joinPath write it back. The last test joins and splits again, so a change to the bracket rule on
 * one side has to be matched on the other.
 */
#include "engine/app/PathSyntax.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct SplitCase {
    std::string path;
    std::vector<PathSegment> segments;  // empty: the path is refused
};

// A bare name and "[0]" give the same segment, and leading zeros are allowed, so "[007]" is 7.
// 1000000 is the largest index accepted; the next test refuses 1000001.
TEST(PathSyntax, SplitsNamesAndOccurrences) {
    const SplitCase cases[] = {
        {"Canvas", {{"Canvas", 0}}},
        {"Canvas/List/Cell", {{"Canvas", 0}, {"List", 0}, {"Cell", 0}}},
        {"Canvas/List/Cell[1]", {{"Canvas", 0}, {"List", 0}, {"Cell", 1}}},
        {"Canvas/Play Button", {{"Canvas", 0}, {"Play Button", 0}}},
        {"Cell[0]", {{"Cell", 0}}},
        {"Cell[007]", {{"Cell", 7}}},
        // Only the last bracket is an index: the name itself is "Cell[2]".
        {"Cell[2][0]", {{"Cell[2]", 0}}},
        {"Cell[2][3]", {{"Cell[2]", 3}}},
        // Not an index: brackets without digits, or not at the end.
        {"Cell[]", {{"Cell[]", 0}}},
        {"Cell[x]", {{"Cell[x]", 0}}},
        {"Cell[1]a", {{"Cell[1]a", 0}}},
        {"Cell[-1]", {{"Cell[-1]", 0}}},
        {"Cell[1000000]", {{"Cell", 1000000}}},
    };
    for (const SplitCase& c : cases) {
        auto split = splitPath(c.path);
        EXPECT_TRUE(split.ok()) << c.path << ": " << split.error();
        EXPECT_EQ(split.value(), c.segments) << c.path;
    }
}

// A slash at either end, or two in a row, would leave an empty name, and so would an index with
// nothing before it. An index that is too large is an error; it does not fall back to being part
// of the name, as "[x]" does.
TEST(PathSyntax, RefusesMalformedPaths) {
    const std::string bad[] = {"", "/", "/Canvas", "Canvas/", "Canvas//Play", "[1]", "Canvas/[0]",
                               "Cell[1000001]", "Cell[99999999999999999999999]"};
    for (const std::string& path : bad) {
        auto split = splitPath(path);
        EXPECT_FALSE(split.ok()) << path;
        EXPECT_FALSE(split.error().empty()) << path;
    }
}

TEST(PathSyntax, FormatsTheFirstOccurrenceBareAndLaterOnesIndexed) {
    EXPECT_EQ(formatSegment("Cell", 0), "Cell");
    EXPECT_EQ(formatSegment("Cell", 1), "Cell[1]");
    EXPECT_EQ(formatSegment("Play Button", 12), "Play Button[12]");
    // A name that looks indexed keeps its own brackets apart from the occurrence.
    EXPECT_EQ(formatSegment("Cell[2]", 0), "Cell[2][0]");
    // Empty brackets are never read as an index, so this name needs no "[0]" after it to survive
    // being split.
    EXPECT_EQ(formatSegment("Cell[]", 0), "Cell[]");
}

// Names containing brackets are the hard ones. "Cell[2]" at occurrence 0 must be written
// "Cell[2][0]", or it would come back as occurrence 2 of "Cell". "x]" and "[9" have only half a
// pair each and must stay plain names.
TEST(PathSyntax, FormatAndSplitAreInverse) {
    const std::vector<PathSegment> paths[] = {
        {{"Canvas", 0}, {"List", 0}, {"Cell", 3}},
        {{"Cell[2]", 0}, {"Cell[2]", 1}},
        {{"A b", 0}, {"[x]", 2}},
        {{"x]", 0}, {"[9", 0}},
    };
    for (const auto& segments : paths) {
        std::string joined = joinPath(segments);
        auto split = splitPath(joined);
        ASSERT_TRUE(split.ok()) << joined << ": " << split.error();
        EXPECT_EQ(split.value(), segments) << joined;
    }
}

}  // namespace
}  // namespace engine
