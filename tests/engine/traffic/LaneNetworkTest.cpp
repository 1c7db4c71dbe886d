/*
 * Exercises the lane graph without any cars: geometry along a lane, links, speed limits and stop
 * lines. Lanes are written out by hand or loaded from JSON, then prepare() runs and returns the
 * problems it found, and the queries come after it. Places are given as a lane index and metres
 * from that lane's start. Damaged lanes keep their index, so links between the others still point
 * at the right lane.
 */
#include "engine/traffic/LaneNetwork.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Runtime.h"
#include "engine/traffic/TrafficTypes.h"
#include "tests/support/TestFolder.h"

namespace engine {
namespace {

TEST(LaneNetwork, PolylineLengthsAndPointsAlongIt) {
    LaneNetwork network;
    network.lanes = {Lane{.points = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, .next = {}}};
    EXPECT_TRUE(network.prepare().empty());
    EXPECT_FLOAT_EQ(network.length(0), 20.0f);
    struct Case {
        float distance;
        glm::vec3 position;
        glm::vec3 direction;
    };
    // Distances outside the lane are clamped: -5 answers with the start and 99 with the end, each
    // with the direction of the nearest run. 15 m is the first run of 10 m plus 5 m of the second,
    // hence x = 5.
    for (const Case& c : {Case{-5.0f, {0, 0, 0}, {0, 0, 1}}, Case{4.0f, {0, 0, 4}, {0, 0, 1}},
                          Case{15.0f, {5, 0, 10}, {1, 0, 0}}, Case{99.0f, {10, 0, 10}, {1, 0, 0}}}) {
        SCOPED_TRACE(c.distance);
        const LanePoint p = network.at(0, c.distance);
        EXPECT_LT(glm::distance(p.position, c.position), 1e-5f);
        EXPECT_LT(glm::distance(p.direction, c.direction), 1e-5f);
    }
    EXPECT_FLOAT_EQ(network.at(5, 1.0f).position.x, 0.0f) << "a missing lane answers as empty";
}

TEST(LaneNetwork, SmoothLanesPassThroughTheirPointsAndLeaveAlongTheFirstRun) {
    LaneNetwork network;
    network.lanes = {Lane{.points = {{0, 0, 0}, {0, 0, 20}, {20, 0, 40}, {40, 0, 40}}, .smooth = true, .next = {}}};
    ASSERT_TRUE(network.prepare().empty());
    // Longer than the polyline through the same points, shorter than a wide detour.
    EXPECT_GT(network.length(0), 20.0f + std::sqrt(800.0f) + 20.0f - 0.5f);
    // The polyline measures 20 + 28.3 + 20 = 68.3 m, so lengths from about 67.8 to 75 m are
    // accepted.
    EXPECT_LT(network.length(0), 75.0f);
    EXPECT_LT(glm::distance(network.at(0, 0.0f).direction, glm::vec3(0, 0, 1)), 0.05f) << "within a degree or two";
    EXPECT_LT(glm::distance(network.at(0, network.length(0)).position, glm::vec3(40, 0, 40)), 1e-4f);
    bool throughMiddle = false;
    // Samples lie 5 cm apart along the lane, so a curve through the middle point has one within
    // 2.5 cm of it, inside the tolerance.
    for (float d = 0.0f; d < network.length(0); d += 0.05f)
        throughMiddle = throughMiddle || glm::distance(network.at(0, d).position, glm::vec3(20, 0, 40)) < 0.05f;
    EXPECT_TRUE(throughMiddle);
}

TEST(LaneNetwork, DamagedDataKeepsIndicesButNothingLeadsIntoIt) {
    LaneNetwork network;
    network.lanes = {Lane{.points = {{0, 0, 0}, {0, 0, 50}}, .next = {1, 2, 7, -1}},
                     Lane{.points = {{0, 0, 50}, {0, 0, 50}}, .next = {}},            // one distinct point
                     Lane{.points = {{0, 0, 50}, {0, 0, 100}}, .next = {0}},
                     Lane{.points = {{0, 0, 0}, {1e9f, 0, 0}}, .next = {}},           // off the map
                     Lane{.points = {{0, 0, 0}, {0, 0, 5}}, .speedLimitMps = -3.0f, .next = {}}};
    network.stopLines = {StopLine{.lane = 1, .distanceMeters = 3.0f, .light = "x"},
                         StopLine{.lane = 0, .distanceMeters = 400.0f, .light = "y"},
                         StopLine{.lane = 2, .distanceMeters = -1.0f, .light = "z"}};
    const std::vector<std::string> problems = network.prepare();
    EXPECT_EQ(problems.size(), 7u);
    EXPECT_FALSE(network.usable(1));
    EXPECT_FALSE(network.usable(3));
    // Of the four links only the one to lane 2 survives: lane 1 is unusable, and 7 and -1 name no
    // lane.
    ASSERT_EQ(network.next(0).size(), 1u);
    EXPECT_EQ(network.next(0)[0], 2);
    EXPECT_FLOAT_EQ(network.speedLimit(4), 13.9f);
    EXPECT_TRUE(network.stopLinesOn(1).empty());
    ASSERT_EQ(network.stopLinesOn(0).size(), 1u);
    EXPECT_FLOAT_EQ(network.stopDistance(1), 50.0f) << "clamped to the lane";
    EXPECT_FLOAT_EQ(network.stopDistance(2), 50.0f) << "negative: at the end";
    EXPECT_FLOAT_EQ(network.totalLength(), 105.0f);
    // Lanes 0, 2 and 4 count with 50, 50 and 5 m, the unusable ones with nothing. So 60 m is 10 m
    // into lane 2, and 104 m is 4 m into lane 4.
    EXPECT_EQ(network.locate(60.0f), (std::pair<int, float>{2, 10.0f}));
    EXPECT_EQ(network.locate(104.0f), (std::pair<int, float>{4, 4.0f}));
}

TEST(LaneNetwork, LoadsAsAnAssetAndRefusesDamagedFields) {
    const testsupport::TestFolder folder;
    const auto dir = folder.path();
    std::filesystem::create_directories(dir / "worlds");
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before the loader reads it. The // line is part of the file's text and must load without a
    // warning.
    std::ofstream(dir / "worlds/city.json") << R"({"type": "LaneNetwork",
        // two lanes into a loop
        "lanes": [{"points": [[0, 0, 0], [0, 0, 30]], "speedLimit": 9, "next": [1]},
                  {"points": [[0, 0, 30], [0, 0, 0]], "smooth": false, "next": [0]}],
        "stopLines": [{"lane": 0, "distance": 25, "light": "north"}]})";
    std::ofstream(dir / "worlds/bad.json") << R"({"type": "LaneNetwork",
        "lanes": [{"points": "none"}], "stopLines": [{"lane": "one"}]})";
    Log log;
    log.setQuiet(true);
    std::vector<std::string> warnings;
    log.setCapture([&](LogLevel level, std::string_view line) {
        if (level >= LogLevel::Warning) warnings.emplace_back(line);
    });
    {
        RuntimeConfig config;
        config.contentDir = dir;
        config.buildScenes = {"none.json"};
        Runtime runtime(config, log);
        registerTrafficTypes(runtime.types());
        auto city = runtime.assets().load<LaneNetwork>("worlds/city.json");
        ASSERT_NE(city, nullptr);
        EXPECT_TRUE(city->prepare().empty());
        EXPECT_FLOAT_EQ(city->speedLimit(0), 9.0f);
        EXPECT_EQ(city->next(1)[0], 0);
        EXPECT_EQ(city->stopLines[0].light, "north");
        // front() is evaluated only when the check fails, so an empty list is not asked for its
        // first element.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        auto bad = runtime.assets().load<LaneNetwork>("worlds/bad.json");
        ASSERT_NE(bad, nullptr);
        // Two values have the wrong type, the points and the stop line's lane. The asset still
        // loads, but with no length to drive on.
        EXPECT_EQ(warnings.size(), 2u);
        bad->prepare();
        EXPECT_FLOAT_EQ(bad->totalLength(), 0.0f);
    }
}

}  // namespace
}  // namespace engine
