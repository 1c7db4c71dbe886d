/*
 * Checks the shipped worlds as data, without building them into a scene. Tests for all worlds ask
 * whether starts lie on the road and whether buildings and props keep off it; those for traffic
 * worlds also check that lanes link up and that stop lines name real lights. Two worlds have tests
 * of their own with fixed start positions that their levels count on. Lanes come from a separate
 * JSON file, while the rest is read from the loaded asset, and the road queries tie the two
 * together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "WorldFixture.h"
#include "game/world/RoadQuery.h"

namespace {

using namespace worldtest;

glm::vec3 pointOf(const nlohmann::json& p) { return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()}; }

// Gives the heading of a direction on the ground in degrees: +Z is 0, +X is 90, -X is -90. The
// length of d does not matter, so a lane segment can be passed as it is.
float headingOf(glm::vec3 d) { return glm::degrees(std::atan2(d.x, d.z)); }

// Gives the smaller angle between two headings, 0 to 180, however they are written. For 350 and 10
// the difference is 340, which becomes 20; for -90 and 270 it is 360, which fmod turns into 0.
float headingGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

// The lane run nearest the point: its distance and the heading it drives.
std::pair<float, float> nearestLane(const nlohmann::json& lanes, glm::vec3 at) {
    // With no lanes at all the distance stays at 1e9, which fails a caller's check for being
    // close.
    float best = 1e9f, heading = 0.0f;
    for (const auto& lane : lanes["lanes"]) {
        const auto& pts = lane["points"];
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const glm::vec3 a = pointOf(pts[i]), b = pointOf(pts[i + 1]);
            const glm::vec3 ab = b - a;
            // t is how far along the segment the closest point lies. Clamping it to 0..1 keeps
            // that point between a and b; otherwise a lane pointing at the position from far off
            // would seem to pass through it.
            const float t = std::clamp(glm::dot(at - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            const float d = glm::distance(at, a + ab * t);
            if (d < best) {
                best = d;
                heading = headingOf(ab);
            }
        }
    }
    return {best, heading};
}

// Loads the world named by the test parameter and stops there, so these tests see the file's
// content rather than anything the builder made of it.
class EveryWorld : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        world = fixture.load("worlds/" + GetParam() + "/world.json");
        ASSERT_TRUE(world) << GetParam();
    }
    WorldRuntime fixture;
    std::shared_ptr<game::WorldAsset> world;
};

TEST_P(EveryWorld, LoadsWithoutAWarningAndNeedsNoRepair) {
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(fixture.warnings.empty()) << fixture.warnings.front();
    // An empty list means that prepare found nothing to drop or trim, so the file must already
    // keep to the asset's limits.
    EXPECT_TRUE(world->prepare().empty());
    EXPECT_EQ(world->name, GetParam());
    EXPECT_FALSE(world->roads.empty());
    EXPECT_FALSE(world->roadAreas.empty());
    EXPECT_FALSE(world->spawns.empty());
}

TEST_P(EveryWorld, SpawnsLieOnTheRoadFacingAlongIt) {
    for (const game::SpawnPoint& s : world->spawns) {
        EXPECT_TRUE(game::isOnRoad(*world, s.positionM)) << s.name;
        EXPECT_TRUE(game::isAlongRoad(*world, s.positionM, s.headingDegrees, 1.0f)) << s.name;
        // A start is a metre clear of the road's edge all round the car.
        for (glm::vec3 corner : {glm::vec3(1.0f, 0, 2.5f), glm::vec3(-1.0f, 0, 2.5f), glm::vec3(1.0f, 0, -2.5f),
                                 glm::vec3(-1.0f, 0, -2.5f)}) {
            const float h = glm::radians(s.headingDegrees);
            // Turns the corner from the car's axes to the world's. At heading 90 the front corner
            // (1, 2.5) becomes x = 2.5, z = -1, so the nose points along +X as the heading says.
            const glm::vec3 world3{corner.x * std::cos(h) + corner.z * std::sin(h), 0, -corner.x * std::sin(h) + corner.z * std::cos(h)};
            EXPECT_TRUE(game::isOnRoad(*world, s.positionM + world3)) << s.name;
        }
    }
}

TEST_P(EveryWorld, PropsAndBuildingsKeepOffTheRoads) {
    for (const game::Building& b : world->buildings) {
        // Samples the footprint's centre, corners and edge middles, nine points in all. Corners
        // alone would miss a road running through the middle of a building.
        for (float sx : {-0.5f, 0.0f, 0.5f})
            for (float sz : {-0.5f, 0.0f, 0.5f}) {
                const glm::vec3 p{b.footprint.centreM.x + sx * b.footprint.sizeM.x, 0, b.footprint.centreM.y + sz * b.footprint.sizeM.y};
                ASSERT_FALSE(game::isOnRoad(*world, p)) << GetParam() << " building at " << p.x << ", " << p.z;
            }
    }
    for (const game::Prop& p : world->props) {
        // Cones are meant to stand on the drift lot; parked cars stand in car-park bays.
        if (p.kind == game::PropKind::Cone || p.kind == game::PropKind::ParkedCar || p.kind == game::PropKind::Barrier) continue;
        EXPECT_FALSE(game::isOnRoad(*world, p.positionM)) << GetParam() << " prop " << int(p.kind) << " at " << p.positionM.x << ", "
                                                         << p.positionM.z;
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, EveryWorld, ::testing::ValuesIn(kWorlds));

TEST(DriftWorld, StartsAtTheDriftStartFacingOpenTarmac) {
    WorldRuntime fixture;
    auto world = fixture.load("worlds/drift/world.json");
    ASSERT_TRUE(world);
    const game::SpawnPoint* start = world->spawn("drift");
    ASSERT_TRUE(start);
    // Position and heading are compared exactly, so moving this start in the world file means
    // changing the test with it.
    EXPECT_EQ(start->positionM, glm::vec3(-138.0f, 0.0f, 163.0f));
    EXPECT_EQ(start->headingDegrees, 180.0f);
    // Heading 180 faces -Z: a hundred metres of road ahead, with nothing solid on it.
    for (float ahead = 0.0f; ahead <= 100.0f; ahead += 5.0f)
        EXPECT_TRUE(game::isOnRoad(*world, start->positionM + glm::vec3(0, 0, -ahead))) << ahead;
    for (const game::Prop& p : world->props) {
        if (p.kind == game::PropKind::Cone) continue;
        // The path is 8 m wide and runs from the start at z 163 down to 163 - 100 = 63. Cones are
        // passed over because they belong on the drift lot.
        const bool inPath = std::fabs(p.positionM.x + 138.0f) < 4.0f && p.positionM.z < 163.0f && p.positionM.z > 63.0f;
        EXPECT_FALSE(inPath) << "prop at " << p.positionM.x << ", " << p.positionM.z;
    }
}

TEST(FreeWorld, HasTheFiveStartsOnLanesDrivingTheirWay) {
    WorldRuntime fixture;
    auto world = fixture.load("worlds/free/world.json");
    ASSERT_TRUE(world);
    const nlohmann::json lanes = readLanes(*world);
    ASSERT_TRUE(lanes.contains("lanes"));
    struct Start {
        glm::vec3 at;
        float heading;
    };
    // These headings are compared exactly as written, so a start stored as 270 instead of -90
    // would fail even though it faces the same way.
    const Start starts[5] = {{{-110, 0, 30}, -90}, {{257, 0, 115}, 180}, {{264, 0, 254}, 90}, {{182, 0, 278}, 90}, {{72, 0, 155}, 180}};
    for (int r = 0; r < 5; ++r) {
        const game::SpawnPoint* s = world->spawn("free" + std::to_string(r));
        ASSERT_TRUE(s) << r;
        EXPECT_EQ(s->positionM, starts[r].at);
        EXPECT_EQ(s->headingDegrees, starts[r].heading);
        // The nearest lane must run through the start and drive the same way. A start in the
        // oncoming lane would pass the road checks but fail here.
        const auto [distance, laneHeading] = nearestLane(lanes, s->positionM);
        EXPECT_LT(distance, 0.05f) << "start " << r << " is off its lane";
        EXPECT_LT(headingGap(laneHeading, s->headingDegrees), 1.0f) << "start " << r << " faces against its lane";
    }
}

// Holding the throttle from a free start runs to the end of the street it faces: a chevron
// board stands there facing the start, beyond the road's end, and each points a way the road
// really goes on.
TEST(FreeWorld, EachStartFacesAChevronBoardWhereItsStreetEndsPointingTheWayOn) {
    WorldRuntime fixture;
    auto world = fixture.load("worlds/free/world.json");
    ASSERT_TRUE(world);
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE("start " + std::to_string(r));
        const game::SpawnPoint* s = world->spawn("free" + std::to_string(r));
        ASSERT_TRUE(s);
        const glm::vec3 travel{std::sin(glm::radians(s->headingDegrees)), 0.0f, std::cos(glm::radians(s->headingDegrees))};
        // Facing +Z, left is -X, which fits headings that grow to the right.
        const glm::vec3 left{-travel.z, 0.0f, travel.x};
        // Walks ahead in half-metre steps to the first point off the road, so the result is at
        // most half a metre past the true end. The 1000 m cap ends the loop if the road never
        // does.
        float roadEnds = 0.0f;
        while (roadEnds < 1000.0f && game::isOnRoad(*world, s->positionM + travel * roadEnds)) roadEnds += 0.5f;
        int boards = 0;
        for (const game::Prop& p : world->props) {
            if (p.kind != game::PropKind::TurnLeft && p.kind != game::PropKind::TurnRight) continue;
            const glm::vec3 offset = p.positionM - s->positionM;
            const float ahead = glm::dot(offset, travel);
            // Keeps boards ahead of the start and within 6 m of its line of travel. There is no
            // limit on distance, so a board further along the same line is also checked and fails
            // for standing too far past the end.
            if (ahead < 0.0f || std::fabs(glm::dot(offset, left)) > 6.0f) continue;
            ++boards;
            EXPECT_GT(ahead, roadEnds) << "the board stands in the road";
            EXPECT_LT(ahead, roadEnds + 4.0f) << "the board stands well past the road's end";
            // For a start heading 180 the sum is 360, and headingGap treats that as equal to a
            // board heading of 0.
            EXPECT_LT(headingGap(p.headingDegrees, s->headingDegrees + 180.0f), 1.0f) << "the board does not face the start";
            // From the middle of the street it ends on, a car length along the way it points.
            const glm::vec3 crossing = s->positionM + travel * (roadEnds - 4.0f);
            // A board names the turn as the driver sees it, so the direction is taken from the
            // car's travel and not from the board's own heading.
            const glm::vec3 way = p.kind == game::PropKind::TurnLeft ? left : -left;
            EXPECT_TRUE(game::isOnRoad(*world, crossing + way * 12.0f)) << "it points where there is no road";
        }
        EXPECT_GE(boards, 1);
    }
}

// A type of its own lets these tests run over the shorter list of worlds with traffic, while
// loading stays the same as in EveryWorld.
class TrafficWorld : public EveryWorld {};

// Follows each link from a lane's last point to the next lane's first point and counts the
// arrivals. With a way out of and into every lane, a car can neither get stuck at an end nor find
// a lane that cannot be reached from another.
TEST_P(TrafficWorld, EveryLaneLeadsOnFromWhereItEnds) {
    const nlohmann::json lanes = readLanes(*world);
    ASSERT_TRUE(lanes.contains("lanes")) << world->lanes;
    EXPECT_EQ(lanes["type"], "LaneNetwork");
    const auto& list = lanes["lanes"];
    ASSERT_GT(list.size(), 10u);
    std::vector<int> incoming(list.size(), 0);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& lane = list[i];
        ASSERT_GE(lane["points"].size(), 2u) << "lane " << i;
        // No dead ends in these worlds: street ends turn round in a loop.
        ASSERT_FALSE(lane["next"].empty()) << "lane " << i << " leads nowhere";
        const glm::vec3 end = pointOf(lane["points"].back());
        for (const auto& n : lane["next"]) {
            const int next = n.get<int>();
            // The range is asserted before the number is used as an index; a negative one would
            // turn into a huge unsigned value.
            ASSERT_GE(next, 0);
            ASSERT_LT(next, static_cast<int>(list.size()));
            // Joined lanes must share a point to within a centimetre, or a car would jump sideways
            // when changing from one to the next.
            EXPECT_LT(glm::distance(end, pointOf(list[static_cast<std::size_t>(next)]["points"].front())), 0.01f)
                << "lane " << i << " -> " << next;
            ++incoming[static_cast<std::size_t>(next)];
        }
        for (const auto& p : lane["points"]) EXPECT_TRUE(game::isOnRoad(*world, pointOf(p))) << "lane " << i << " leaves the road";
    }
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_GT(incoming[i], 0) << "nothing leads into lane " << i;
}

TEST_P(TrafficWorld, StopLinesNameLanesAndLightsThatExist) {
    const nlohmann::json lanes = readLanes(*world);
    std::set<std::string> ids;
    // All ids are gathered before the links are checked, because a light may follow one that comes
    // later in the list. The insert reports false for an id already present, which reveals
    // duplicates.
    for (const game::LightPost& l : world->lights) EXPECT_TRUE(ids.insert(l.id).second) << "two lights " << l.id;
    for (const game::LightPost& l : world->lights) {
        if (!l.phaseOf.empty()) EXPECT_TRUE(ids.count(l.phaseOf)) << l.id << " follows missing " << l.phaseOf;
    }
    ASSERT_FALSE(lanes["stopLines"].empty());
    std::set<std::string> used;
    for (const auto& stop : lanes["stopLines"]) {
        const int lane = stop["lane"].get<int>();
        ASSERT_LT(lane, static_cast<int>(lanes["lanes"].size()));
        const auto& pts = lanes["lanes"][static_cast<std::size_t>(lane)]["points"];
        // This is the straight distance between the lane's ends. On a bent lane it is shorter than
        // the path driven, which makes the check stricter.
        const float length = glm::distance(pointOf(pts.front()), pointOf(pts.back()));
        EXPECT_GT(stop["distance"].get<float>(), 0.0f);
        EXPECT_LT(stop["distance"].get<float>(), length);
        EXPECT_TRUE(ids.count(stop["light"].get<std::string>())) << stop["light"];
        used.insert(stop["light"].get<std::string>());
    }
    // Every post stops someone.
    EXPECT_EQ(used, ids);
}

INSTANTIATE_TEST_SUITE_P(Worlds, TrafficWorld, ::testing::ValuesIn(kTrafficWorlds));

}  // namespace
