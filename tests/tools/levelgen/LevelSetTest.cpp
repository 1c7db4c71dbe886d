/*
 * Checks the committed level data itself rather than the code that generates it. Each test parses
 * one JSON file, walks its levels in order and carries the previous level's value along to see
 * that difficulty does not fall. Route lengths and headings are worked out from the stored points
 * by the small helpers first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tools/levelgen/LevelGenerator.h"

namespace {

nlohmann::json committed(const std::string& path) {
    std::ifstream in(std::string(PARKLINE_CONTENT_DIR) + "/" + path);
    // With exceptions turned off, a missing or malformed file gives a discarded value, which the
    // is_object assertions in the tests then catch.
    return nlohmann::json::parse(in, nullptr, false);
}

glm::vec3 point(const nlohmann::json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

float length(const nlohmann::json& route) {
    float total = 0.0f;
    for (std::size_t i = 1; i < route.size(); ++i) total += glm::distance(point(route[i - 1]), point(route[i]));
    return total;
}

// The largest change of heading along a route, in degrees.
float turning(const nlohmann::json& route) {
    // Headings are compared with the first segment, not with the one before: a route that turns
    // right by 90 degrees and then back left still gives 90. Needs at least two distinct points.
    const glm::vec3 first = glm::normalize(point(route[1]) - point(route[0]));
    float most = 0.0f;
    for (std::size_t i = 1; i < route.size(); ++i) {
        const glm::vec3 d = glm::normalize(point(route[i]) - point(route[i - 1]));
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
        // hence the clamp.
        most = std::max(most, glm::degrees(std::acos(std::clamp(glm::dot(first, d), -1.0f, 1.0f))));
    }
    return most;
}

// What the autopilot, the level list and the player rely on, read from the committed files.
TEST(LevelSet, CareerLevelsGrowHarderAndTheirRoutesRunFromStartToBay) {
    const nlohmann::json data = committed("assets/LevelData.json");
    ASSERT_TRUE(data.is_object());
    const auto& levels = data["levels"];
    ASSERT_EQ(levels.size(), std::size_t(levelgen::kCareerLevels));
    int lastBonus = 0;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        const auto& l = levels[k];
        const std::string name = "career " + std::to_string(k + 1);
        // Starting from 0 also makes the first level's bonus positive.
        EXPECT_GT(l["levelBonus"].get<int>(), lastBonus) << name;
        lastBonus = l["levelBonus"].get<int>();
        const auto& route = l["route"];
        // An assertion, because turning reads the first two points without checking.
        ASSERT_GE(route.size(), 2u) << name;
        EXPECT_LT(glm::distance(point(route.front()), point(l["carPosition"]["position"])), 1e-3f) << name;
        EXPECT_LT(glm::distance(point(route.back()), point(l["finishPos"]["position"])), 1e-3f) << name;
        // k counts from zero: this is levels 1 to 5, the next line levels 6 to 12, then 31 to 42,
        // and 43 onwards.
        if (k < 5) EXPECT_LT(turning(route), 1.0f) << name << " should run straight on";
        if (k >= 5 && k < 12) EXPECT_GT(turning(route), 80.0f) << name << " should turn";
        if (k >= 30 && k < 42) EXPECT_FALSE(l["levelCars"].empty()) << name << " should have cars round its bay";
        if (k >= 42) EXPECT_GT(length(route), 300.0f) << name << " should be long";
        EXPECT_EQ(l["levelPrefab"].get<std::string>(), levelgen::levelTemplatePath(true, int(k) + 1)) << name;
    }
}

TEST(LevelSet, CheckpointLevelsHaveThreeToEightMarkersAndTimeToSpare) {
    const nlohmann::json data = committed("assets/CheckpointData.json");
    ASSERT_TRUE(data.is_object());
    const auto& levels = data["cpLevels"];
    ASSERT_EQ(levels.size(), std::size_t(levelgen::kCheckpointLevels));
    std::size_t lastMarkers = 0;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        const auto& l = levels[k];
        const std::string name = "checkpoint " + std::to_string(k + 1);
        const std::size_t markers = l["cpPositions"].size();
        EXPECT_GE(markers, 3u) << name;
        EXPECT_LE(markers, 8u) << name;
        // The count may stay level from one level to the next but must not drop.
        EXPECT_GE(markers, lastMarkers) << name;
        lastMarkers = markers;
        // At least the drive at a careful 8 m/s with a third more on top.
        EXPECT_GT(l["levelTime"].get<float>(), 1.35f * length(l["route"]) / 8.0f) << name;
        EXPECT_LT(glm::distance(point(l["route"].back()), point(l["cpPositions"].back()["position"])), 1.5f) << name;
    }
}

}  // namespace
