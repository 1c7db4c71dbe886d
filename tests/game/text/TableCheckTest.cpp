/*
 * Checks the structural test that a raw table goes through before its texts are used. Faulty
 * tables must yield a problem with the right place, wording and kind, and well-formed ones must
 * yield none, including unusual layouts that the reader accepts.
 */
#include "game/text/TableCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using namespace std::string_literals;

// Only the first problem is compared, and only the start of its description, so a table may have
// further problems and a message may say more after the expected words.
TEST(TableCheck, FindsEveryLayoutFaultWithItsPlace) {
    struct Case {
        const char* name;
        std::string text;
        std::string said;  // the first problem as described
        TableFault fault;
    };
    // Lines and columns count from one: in "crashed,You" the name takes columns 1 to 7, the comma
    // 8 and "You" 9 to 11, so the NUL sits at 12. That row needs the s suffix, because a plain
    // literal would end at the NUL.
    const Case cases[] = {
        {"empty", "", "line 1: the table is empty", TableFault::Damage},
        {"only line breaks", "\n\r\n", "line 1: the table is empty", TableFault::Damage},
        {"no header", "crashed,You crashed!\nbuy,Buy\n", "line 1: the first line is not a header", TableFault::Layout},
        {"one column", "Key\ncrashed\nbuy\n", "line 1: the header names no text column", TableFault::Layout},
        {"a NUL byte", "Key,Text\ncrashed,You\0 crashed\n"s, "line 2, column 12: control character 0x00", TableFault::Damage},
        {"an unbalanced quote", "Key,Text\nhello,\"Hello, world\nbuy,Buy\n", "line 2, column 7: a quote opens a cell and never closes",
         TableFault::Damage},
        {"text after a closing quote", "Key,Text\nhello,\"Hello\" world\n", "line 2, column 14: text follows the closing quote",
         TableFault::Damage},
        {"a key twice", "Key,Text\nbuy,Buy\nbuy,Kaufen\n", "line 3: key \"buy\" is already defined on line 2", TableFault::Repeat},
        {"two texts", "Key,Text\nbuy,Buy,Kaufen\n", "line 2: key \"buy\" has more than one text", TableFault::Repeat},
        {"a key without text", "Key,Text\nbuy,Buy\ncrashed,\n", "line 3: key \"crashed\" has no text", TableFault::Layout},
    };
    for (const Case& c : cases) {
        const std::vector<TableProblem> problems = CheckTableStructure(c.text);
        ASSERT_FALSE(problems.empty()) << c.name;
        EXPECT_TRUE(DescribeTableProblem(problems[0]).starts_with(c.said)) << c.name << ": " << DescribeTableProblem(problems[0]);
        EXPECT_EQ(problems[0].fault, c.fault) << c.name;
    }
    // A one-column table has no text at all: damage, besides its header.
    bool noText = false;
    // The whole list is searched because the header problem comes first for this table.
    for (const TableProblem& p : CheckTableStructure("Key\ncrashed\nbuy\n"))
        noText = noText || (p.fault == TableFault::Damage && p.what.find("no text for any key") != std::string::npos);
    EXPECT_TRUE(noText);
}

// The last table matters most: a quote in the middle of an unquoted cell, as in 12" screen, is
// ordinary text and must not be taken for an opening one.
TEST(TableCheck, SoundTablesPass) {
    for (const std::string& text : {"Key,Text\ncrashed,You crashed!\n"s, "Key,Text\r\nhello,\"Hello, world\"\r\nsay,\"say \"\"hi\"\"\"\r\n"s,
                                    "Key,Text\nk,,third\n\nlines,One\\nTwo"s, "Key,Text\ninch,12\" screen\n"s}) {
        const std::vector<TableProblem> problems = CheckTableStructure(text);
        // The message is built only when the expectation fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(problems.empty()) << text << ": " << DescribeTableProblem(problems.front());
    }
}

}  // namespace
}  // namespace game
