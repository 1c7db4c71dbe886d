#include <gtest/gtest.h>

#include <algorithm>

#include "engine/traffic/LaneNetwork.h"
#include "game/world/RoadSensors.h"

namespace {

using game::SensorBox;

// A street running north with a pavement along its east side and a lawn behind the pavement;
// west of the street and beyond both of its ends lies open ground.
game::WorldAsset streetWithPavement() {
    game::WorldAsset w;
    w.roadAreas.push_back({{{0.0f, 0.0f}, {8.0f, 40.0f}, 0.0f}, 0.0f});
    w.slabs.push_back({{{5.5f, 0.0f}, {3.0f, 40.0f}, 0.0f}});    // pavement, x 4..7
    w.slabs.push_back({{{13.5f, 0.0f}, {13.0f, 40.0f}, 0.0f}});  // lawn, x 7..20
    return w;
}

const SensorBox* boxNear(const std::vector<SensorBox>& boxes, float x, float z) {
    for (const SensorBox& b : boxes)
        if (std::abs(b.centreM.x - x) < 0.01f && std::abs(b.centreM.z - z) < 0.01f) return &b;
    return nullptr;
}

TEST(RoadSensors, SlabSensorsKeepInFromTheKerbOnlyAndMeetEachOther) {
    const auto boxes = game::offRoadSensorBoxes(streetWithPavement());
    // The pavement's sensor starts 0.3 m in from the kerb; its other sides reach its edges.
    const SensorBox* pavement = boxNear(boxes, 5.65f, 0.0f);
    ASSERT_TRUE(pavement);
    EXPECT_FLOAT_EQ(pavement->sizeM.x, 2.7f);
    EXPECT_FLOAT_EQ(pavement->sizeM.z, 40.0f);
    // The lawn faces no road, so its sensor meets the pavement's with no gap to slip through.
    const SensorBox* lawn = boxNear(boxes, 13.5f, 0.0f);
    ASSERT_TRUE(lawn);
    EXPECT_FLOAT_EQ(lawn->sizeM.x, 13.0f);
    for (const SensorBox* b : {pavement, lawn}) {
        EXPECT_FLOAT_EQ(b->centreM.y - b->sizeM.y * 0.5f, 0.0f);
        EXPECT_FLOAT_EQ(b->sizeM.y, game::kOffRoadSensorTopM);
    }
}

TEST(RoadSensors, RoadEdgesWithNoKerbGetAStripJustBeyondThem) {
    const auto boxes = game::offRoadSensorBoxes(streetWithPavement());
    ASSERT_EQ(boxes.size(), 5u) << "two slabs; the west edge and both open ends";
    struct Case {
        const char* edge;
        glm::vec2 centre;
        float length;
        float heading;
        glm::vec3 brush;  // a wheel 0.2 m over the edge
    };
    const Case cases[] = {
        {"west", {-4.0f - 0.3f - 1.5f, 0.0f}, 40.0f, -90.0f, {-4.2f, 0.0f, 0.0f}},
        {"north", {0.0f, 20.0f + 0.3f + 1.5f}, 8.0f, 0.0f, {0.0f, 0.0f, 20.2f}},
        {"south", {0.0f, -20.0f - 0.3f - 1.5f}, 8.0f, 180.0f, {0.0f, 0.0f, -20.2f}},
    };
    for (const Case& c : cases) {
        const SensorBox* strip = boxNear(boxes, c.centre.x, c.centre.y);
        ASSERT_TRUE(strip) << c.edge;
        EXPECT_FLOAT_EQ(strip->sizeM.x, c.length) << c.edge;
        EXPECT_FLOAT_EQ(strip->sizeM.z, game::kRimStripDepthM) << c.edge;
        EXPECT_NEAR(std::remainder(strip->headingDegrees - c.heading, 360.0f), 0.0f, 1e-3f) << c.edge;
        // Deep enough below the road to catch a car dropping into the sea.
        EXPECT_LT(strip->centreM.y - strip->sizeM.y * 0.5f, -1.0f) << c.edge;
        EXPECT_FALSE(game::sensorBoxContains(*strip, c.brush)) << c.edge << ": brushing the edge is not leaving the road";
    }
}

TEST(RoadSensors, AStopLineSensorLiesAcrossItsLaneJustPastTheLine) {
    engine::LaneNetwork lanes;
    lanes.lanes.push_back({{{2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 50.0f}}});
    lanes.lanes.push_back({{{10.0f, 0.0f, 0.0f}, {60.0f, 0.0f, 0.0f}}});
    lanes.stopLines = {{0, 40.0f, "j0s"}, {1, -1.0f, "j0w"}, {7, 10.0f, "nowhere"}, {0, 20.0f, ""}};
    lanes.prepare();
    const auto sensors = game::stopLineSensors(lanes);
    ASSERT_EQ(sensors.size(), 2u) << "a line on a missing lane or with no light is left out";
    const auto& north = sensors[0];
    EXPECT_EQ(north.light, "j0s");
    // Nearer the kerb (x 4) than the centre line (x 0) of a street with 4 m lanes.
    // A car 1.7 m wide anywhere in the lane passes through it.
    EXPECT_GT(north.box.centreM.x - north.box.sizeM.x * 0.5f, 1.0f);
    EXPECT_LT(north.box.centreM.x - north.box.sizeM.x * 0.5f, 4.0f - 1.7f);
    EXPECT_LT(north.box.centreM.x + north.box.sizeM.x * 0.5f, 4.0f);
    EXPECT_GT(north.box.centreM.x + north.box.sizeM.x * 0.5f, 1.7f);
    EXPECT_NEAR(north.box.headingDegrees, 0.0f, 1e-3f);
    // A car waiting with its nose on the line is not inside; one past it is.
    const float nearEdge = north.box.centreM.z - north.box.sizeM.z * 0.5f;
    EXPECT_GT(nearEdge, 40.0f);
    EXPECT_LT(nearEdge, 41.0f);
    EXPECT_FALSE(game::sensorBoxContains(north.box, {2.0f, 0.0f, 40.0f}));
    EXPECT_TRUE(game::sensorBoxContains(north.box, {2.0f, 0.0f, north.box.centreM.z}));
    // A stop line at the very end of a lane running east: the box still lies past the line.
    EXPECT_EQ(sensors[1].light, "j0w");
    EXPECT_NEAR(sensors[1].box.headingDegrees, 90.0f, 1e-3f);
    EXPECT_GT(sensors[1].box.centreM.x - sensors[1].box.sizeM.z * 0.5f, 60.0f);
}

}  // namespace
