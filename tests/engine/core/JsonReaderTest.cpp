/*
 * Feeds text to the JSON parser with two sets of limits, one for content and one for records, and
 * checks what is refused and how the refusal reads. The limits cover size, nesting and comments. A
 * last test goes through the file reader, which has to apply the size limit on its own.
 */
#include "engine/core/JsonReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/JsonFile.h"

namespace {

using engine::JsonLimits;
using engine::parseJson;

// Every refusal is one line naming the text, the line and the column.
TEST(JsonReader, RefusalsSayWhereInOneLine) {
    struct Case {
        const char* name;
        std::string text;
        JsonLimits limits;
        // A part of the message that must appear in it. Where it ends after the line number, the
        // column is left open.
        std::string said;
    };
    const Case cases[] = {
        {"a number no double holds", "{\n  \"x\": 1e999\n}", JsonLimits::content(), "menu.json:2:8: number overflow parsing '1e999'"},
        {"a syntax error", "{\"a\": tru}", JsonLimits::content(), "menu.json:1:10: not JSON: syntax error"},
        {"a control byte in a string", "[\"a\nb\"]", JsonLimits::content(), "menu.json:1:"},
        {"trailing text", "{} {}", JsonLimits::content(), "menu.json:1:4:"},
        {"comments in a record", "// note\n{}", JsonLimits::record(), "menu.json:1:"},
        {"nesting past 64 levels", std::string(65, '[') + std::string(65, ']'), JsonLimits::content(),
         "menu.json:1:65: nested deeper than 64 levels"},
        {"nesting far past it", "{\"a\":\n" + std::string(100000, '[') + std::string(100000, ']') + "}",
         JsonLimits::content(), "menu.json:2:64: nested deeper than 64 levels"},
        {"too large", std::string(70000, ' ') + "1", JsonLimits::record(), "menu.json: 70001 bytes, more than the 65536 allowed"},
        {"empty", "", JsonLimits::content(), "menu.json:1:1:"},
    };
    for (const Case& c : cases) {
        engine::Result<nlohmann::json> parsed = parseJson(c.text, "menu.json", c.limits);
        ASSERT_FALSE(parsed) << c.name;
        EXPECT_EQ(parsed.error().find('\n'), std::string::npos) << c.name << ": " << parsed.error();
        EXPECT_NE(parsed.error().find(c.said), std::string::npos) << c.name << ": " << parsed.error();
        // Some of these texts run to 200,000 characters, so a message that quoted its input would
        // break this bound.
        EXPECT_LT(parsed.error().size(), 300u) << c.name;
    }
}

TEST(JsonReader, ReadsWhatTheLimitsAllow) {
    // Exactly 64 levels is the deepest text accepted, one less than the case refused above.
    EXPECT_EQ(*parseJson(std::string(64, '[') + std::string(64, ']'), "deep", JsonLimits::content()),
              nlohmann::json::parse(std::string(64, '[') + std::string(64, ']')));
    auto commented = parseJson("// a scene\n{\"a\": /* one */ 1}", "scene", JsonLimits::content());
    ASSERT_TRUE(commented) << commented.error();
    EXPECT_EQ((*commented)["a"], 1);
    // The three leading bytes are the UTF-8 byte order mark, which is skipped and not reported as
    // a syntax error.
    auto marked = parseJson("\xEF\xBB\xBF{\"playerCoin\":9}", "record", JsonLimits::record());
    ASSERT_TRUE(marked) << marked.error();
    auto ordered = engine::parseOrderedJson("{\"b\":1,\"a\":2}", "input", JsonLimits::record());
    ASSERT_TRUE(ordered);
    // The plain nlohmann::json type sorts its keys and would put a first.
    EXPECT_EQ(ordered->dump(), "{\"b\":1,\"a\":2}");
}

// A content file over its limit is refused by its size, before it is read.
TEST(JsonReader, AnOversizeFileIsRefusedByItsSize) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("json-reader-" + std::to_string(::getpid()) + "-oversize.json");
    {
        // The inner scope closes the stream, so all bytes are on disk before the read. Blanks
        // inside brackets are valid JSON, which leaves the size, two bytes over the limit, as the
        // reason to refuse.
        std::ofstream out(file, std::ios::binary);
        out << "[";
        out << std::string(JsonLimits::content().maxBytes, ' ');
        out << "]";
    }
    engine::Result<nlohmann::json> read = engine::readJsonFile(file);
    // Removed before the assertions, since a failed ASSERT returns from the test and would leave
    // the file behind.
    std::filesystem::remove(file);
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().find("more than the 4194304 a data file may hold"), std::string::npos) << read.error();
}

}  // namespace
