#include "game/shared/DownloadedJson.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A downloaded body is whatever a server or a mirror sends: each kind of damage is refused in one
// line that says where, never thrown.
TEST(DownloadedJson, DamagedBodiesAreRefusedSayingWhere) {
    struct Case {
        const char* name;
        std::string body;
        const char* said;
    };
    const Case cases[] = {
        {"cut short", R"({"links":[)", "1:11: not JSON"},
        {"a number no double holds", R"({"prize": 1e999})", "1:11: number overflow"},
        {"nested past our documents", R"({"a":[[[[[[[[1]]]]]]]]})", "1:13: nested deeper than 8 levels"},
        {"nested far past them", std::string(200000, '[') + std::string(200000, ']'), "1:9: nested deeper than 8 levels"},
        {"not an object", "[1,2]", "not a JSON object"},
        {"empty", "", "not JSON"},
    };
    for (const Case& c : cases) {
        engine::Result<nlohmann::json> read = game::ReadDownloadedObject(c.body);
        ASSERT_FALSE(read) << c.name;
        EXPECT_NE(read.error().find(c.said), std::string::npos) << c.name << ": " << read.error();
        EXPECT_EQ(read.error().find('\n'), std::string::npos) << c.name;
    }
    engine::Result<nlohmann::json> flat = game::ReadDownloadedObject(R"({"a":[[[[[[[1]]]]]]],"b":"x"})");
    ASSERT_TRUE(flat) << flat.error();
    EXPECT_EQ(*game::StringMember(*flat, "b"), "x");
}

}  // namespace
