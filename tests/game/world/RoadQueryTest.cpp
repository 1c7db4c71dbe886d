#include <gtest/gtest.h>

#include <limits>

#include "game/world/RoadQuery.h"

namespace {

game::WorldAsset tinyWorld() {
    game::WorldAsset w;
    // A street along Z, a junction at its end and a street turned 30 degrees.
    w.roadAreas.push_back({{{0, 0}, {8, 40}, 0}, 0.0f});
    w.roadAreas.push_back({{{0, 24}, {8, 8}, 0}, -1.0f});
    w.roadAreas.push_back({{{50, 0}, {8, 40}, 30}, 30.0f});
    return w;
}

TEST(RoadQuery, PointsOnAndOffTheRoads) {
    const game::WorldAsset w = tinyWorld();
    struct Case {
        glm::vec3 at;
        bool onRoad;
    };
    const Case cases[] = {
        {{0, 0, 0}, true},        {{3.9f, 5, 19.9f}, true}, {{4.0f, 0, 0}, true},   // the edge counts
        {{4.1f, 0, 0}, false},    {{0, 0, 28}, true},        {{0, 0, 28.2f}, false},
        // 15 m along the turned street: it runs towards +X as much as +Z.
        {{50 + 15 * 0.5f, 0, 15 * 0.866f}, true}, {{50 + 15, 0, 0}, false},
        {{std::numeric_limits<float>::quiet_NaN(), 0, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(game::isOnRoad(w, c.at), c.onRoad) << c.at.x << ", " << c.at.z;
}

TEST(RoadQuery, AlongTheRoadEitherWayWithinTheTolerance) {
    const game::WorldAsset w = tinyWorld();
    struct Case {
        glm::vec3 at;
        float heading;
        bool along;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, true},      {{0, 0, 0}, 180, true},   {{0, 0, 0}, -180, true}, {{0, 0, 0}, 9, true},
        {{0, 0, 0}, 11, false},    {{0, 0, 0}, 90, false},   {{0, 0, 0}, 350, true},
        {{0, 0, 24}, 90, true},    {{0, 0, 24}, 37, true},  // a junction runs every way
        {{50, 0, 0}, 30, true},    {{50, 0, 0}, -150, true}, {{50, 0, 0}, 0, false},
        {{100, 0, 0}, 0, false},   {{0, 0, 0}, std::numeric_limits<float>::infinity(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::isAlongRoad(w, c.at, c.heading), c.along) << c.at.x << ", " << c.at.z << " heading " << c.heading;
}

}  // namespace
