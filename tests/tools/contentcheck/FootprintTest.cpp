/*
 * Tests overlap of turned ground rectangles, the heading read from a rotation, and the search for
 * file paths inside JSON documents. The overlap and path-shape tests run tables of cases with the
 * expected answer beside each input. The last test runs the search over a small scene and compares
 * the finished problem line.
 */
#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "tools/contentcheck/Footprint.h"
#include "tools/contentcheck/PathStrings.h"

namespace contentcheck {
namespace {

struct OverlapCase {
    const char* name;
    game::GroundRect a, b;
    // In metres: a positive slack counts gaps up to that width as overlap, a negative one asks for
    // more than touching.
    float slackM;
    bool overlap;
};

TEST(RectsOverlap, TurnedRectanglesAreComparedOnTheirOwnAxes) {
    const game::GroundRect unit{{0.0f, 0.0f}, {2.0f, 2.0f}, 0.0f};
    const std::vector<OverlapCase> cases = {
        {"the same square", unit, unit, 0.0f, true},
        {"apart along x", unit, {{2.5f, 0.0f}, {2.0f, 2.0f}, 0.0f}, 0.0f, false},
        {"sharing an edge", unit, {{2.0f, 0.0f}, {2.0f, 2.0f}, 0.0f}, 0.0f, true},
        {"sharing an edge, touching not counted", unit, {{2.0f, 0.0f}, {2.0f, 2.0f}, 0.0f}, -0.02f, false},
        {"a gap within the slack", unit, {{2.04f, 0.0f}, {2.0f, 2.0f}, 0.0f}, 0.05f, true},
        {"one inside the other", {{0.0f, 0.0f}, {10.0f, 10.0f}, 0.0f}, unit, 0.0f, true},
        // Boxes around these two would overlap: a diamond whose point stops short of the corner.
        {"a diamond off a square's corner", unit, {{2.3f, 2.3f}, {2.0f, 2.0f}, 45.0f}, 0.0f, false},
        {"a diamond into a square's corner", unit, {{1.6f, 1.6f}, {2.0f, 2.0f}, 45.0f}, 0.0f, true},
        {"a long thin rect turned across", {{0.0f, 0.0f}, {0.2f, 20.0f}, 90.0f}, {{8.0f, 0.0f}, {1.0f, 1.0f}, 0.0f}, 0.0f, true},
        {"the same rect unturned misses", {{0.0f, 0.0f}, {0.2f, 20.0f}, 0.0f}, {{8.0f, 0.0f}, {1.0f, 1.0f}, 0.0f}, 0.0f, false},
    };
    for (const OverlapCase& c : cases) {
        EXPECT_EQ(rectsOverlap(c.a, c.b, c.slackM), c.overlap) << c.name;
        // Swapping the rectangles must not change the answer.
        EXPECT_EQ(rectsOverlap(c.b, c.a, c.slackM), c.overlap) << c.name << ", the other way round";
    }
}

TEST(HeadingOf, FollowsTheWorldsHeadingConvention) {
    // 0 faces +z, 90 faces +x.
    EXPECT_NEAR(headingOf(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))), 90.0f, 1e-3f);
    EXPECT_NEAR(headingOf(glm::angleAxis(glm::radians(-45.0f), glm::vec3(0, 1, 0))), -45.0f, 1e-3f);
    // 180 and -180 are the same heading, so the sign is dropped before comparing.
    EXPECT_NEAR(std::fabs(headingOf(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)))), 180.0f, 1e-3f);
}

// A path needs both a folder and a file extension: a slash alone or a dot alone is not enough, and
// a space or a web address rules the text out.
TEST(PathStrings, OnlyTextsShapedLikeContentFilesAreTakenForPaths) {
    struct Case {
        const char* text;
        bool path;
    };
    for (const Case& c : std::vector<Case>{{"worlds/port/template.json", true},
                                           {"sounds/click.wav", true},
                                           {"pictures/coin.png", true},
                                           {"Canvas/Panels/Main", false},
                                           {"UIManager.OpenGarage", false},
                                           {"Car00.json", false},
                                           {"a level/with space.json", false},
                                           {"#2D6CDFFF", false},
                                           {"https://parklinegame.com/online/links.json", false},
                                           {"", false}}) {
        EXPECT_EQ(looksLikeContentPath(c.text), c.path) << c.text;
    }
}

TEST(PathStrings, AMissingFileIsNamedWithItsMember) {
    const auto document = nlohmann::json::parse(R"({"objects": [{"name": "A", "components": [
        {"type": "Text", "font": "fonts/none.ttf"},
        {"type": "WorldBuilder", "world": "worlds/downtown/world.json"}]}]})");
    // The world file exists under the content folder and gives no problem; the font is reported by
    // its member path with array indices.
    const Problems problems = checkPathStrings(document, "scenes/x.json", PARKLINE_CONTENT_DIR);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(describe(problems[0]), "scenes/x.json: objects[0].components[0].font: no file fonts/none.ttf");
}

}  // namespace
}  // namespace contentcheck
