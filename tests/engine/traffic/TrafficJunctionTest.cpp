#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "Crossroads.h"
#include "TrafficFixture.h"
#include "engine/traffic/JunctionMap.h"
#include "engine/traffic/TrafficSpawner.h"

namespace engine::testing {
namespace {

bool anyOverlap(const std::vector<TrafficCar*>& cars) {
    for (std::size_t i = 0; i < cars.size(); ++i)
        for (std::size_t j = i + 1; j < cars.size(); ++j)
            if (overlaps(cars[i]->footprint(), cars[j]->footprint())) return true;
    return false;
}

const ConflictZone* zoneBetween(const JunctionMap& map, int way, int other) {
    for (const ConflictZone& z : map.zonesOf(way))
        if (z.other == other) return &z;
    return nullptr;
}

// The ways of the crossroads and the conflicts between them.
TEST(JunctionMapTest, WaysConflictWhereTheyCrossMergeOrPartAndNowhereElse) {
    const Crossroads roads;
    auto data = std::make_shared<LaneNetwork>();
    data->lanes = roads.lanes;
    ASSERT_TRUE(data->prepare().empty());
    const JunctionMap::Def def;
    const auto map = data->junctions(def);
    const float half = 0.5f * def.carLengthMeters;
    const float waitingCentre = -(half + 0.5f);  // a car waiting at the edge, 0.5 m short of it

    const auto way = [&](int from, int to) { return roads.way[static_cast<std::size_t>(from)][static_cast<std::size_t>(to)]; };
    enum class Kind { None, Cross, Part, Merge };
    struct Case {
        const char* what;
        int way, other;
        Kind kind;
    };
    const Case cases[] = {
        {"south-north against west-east", way(0, 2), way(3, 1), Kind::Cross},
        {"a left turn against the oncoming straight on", way(0, 3), way(2, 0), Kind::Cross},
        {"two left turns from opposite arms", way(0, 3), way(2, 1), Kind::Cross},
        {"straight on and a right turn from one arm", way(0, 2), way(0, 1), Kind::Part},
        {"a right turn and the straight on into the same street", way(0, 1), way(3, 1), Kind::Merge},
        {"opposite straights", way(0, 2), way(2, 0), Kind::None},
        {"opposite right turns", way(0, 1), way(2, 3), Kind::None},
        {"a right turn and the straight on across its back", way(0, 1), way(2, 0), Kind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ConflictZone* zone = zoneBetween(*map, c.way, c.other);
        const ConflictZone* back = zoneBetween(*map, c.other, c.way);
        if (c.kind == Kind::None) {
            EXPECT_EQ(zone, nullptr);
            EXPECT_EQ(back, nullptr);
            continue;
        }
        ASSERT_NE(zone, nullptr);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(map->zonesOf(c.other)[static_cast<std::size_t>(zone->mirror)].other, c.way);
        EXPECT_LT(zone->enterMeters, zone->leaveMeters);
        const float length = data->length(c.way);
        switch (c.kind) {
            case Kind::Cross:
                // Within the junction: a car waiting at an edge stands clear of every crossing.
                EXPECT_GT(zone->enterMeters, waitingCentre);
                EXPECT_GT(back->enterMeters, waitingCentre);
                EXPECT_LT(zone->leaveMeters, length + map->reachMeters());
                break;
            case Kind::Part:
                EXPECT_FLOAT_EQ(zone->enterMeters, -map->reachMeters()) << "shared from the lane before";
                EXPECT_LT(zone->leaveMeters, length + map->reachMeters());
                break;
            case Kind::Merge:
                EXPECT_FLOAT_EQ(zone->leaveMeters, length + map->reachMeters()) << "shared onto the lane after";
                EXPECT_GT(zone->enterMeters, waitingCentre);
                break;
            case Kind::None:
                break;
        }
    }
    EXPECT_FALSE(map->isWay(roads.arriving[0]));
    EXPECT_FALSE(map->isWay(roads.leaving[0]));
    EXPECT_TRUE(map->leavesJunction(roads.leaving[0]));
    EXPECT_EQ(data->junctions(def), map) << "worked out once";
}

// Two approaches whose every way crosses the other's: one along +z to the edge at z = 0, one
// along +x to the edge at x = -6. Each has two identical ways (a junction is a lane that
// branches), so whichever a car picks, the two cars' ways cross at (0, 6).
class TwoWayCrossingTest : public TrafficTest {
protected:
    static constexpr float kSouthEdgeZ = 0.0f;
    static constexpr float kWestEdgeX = -6.0f;

    void build() {
        const auto along = [](glm::vec3 a, glm::vec3 b, std::vector<int> next) {
            Lane lane;
            lane.points = {a, b};
            lane.speedLimitMps = 10.0f;
            lane.next = std::move(next);
            return lane;
        };
        network = &makeNetwork({
            along({0, 0, -80}, {0, 0, kSouthEdgeZ}, {1, 2}),       // 0: south approach
            along({0, 0, kSouthEdgeZ}, {0, 0, 12}, {6}),           // 1, 2: its ways north
            along({0, 0, kSouthEdgeZ}, {0, 0, 12}, {6}),
            along({-80, 0, 6}, {kWestEdgeX, 0, 6}, {4, 5}),        // 3: west approach
            along({kWestEdgeX, 0, 6}, {6, 0, 6}, {7}),             // 4, 5: its ways east
            along({kWestEdgeX, 0, 6}, {6, 0, 6}, {7}),
            along({0, 0, 12}, {0, 0, 600}, {}),                    // 6: north exit
            along({6, 0, 6}, {600, 0, 6}, {}),                     // 7: east exit
        });
    }
    static bool south(const TrafficCar& car) { return car.lane <= 2; }
    // Front bumper to the edge of its approach (negative once over it).
    static float frontToEdge(const TrafficCar& car) {
        const glm::vec3 p = car.transform().position();
        return car.lane <= 2 ? kSouthEdgeZ - (p.z + 0.5f * car.lengthMeters)
                             : kWestEdgeX - (p.x + 0.5f * car.lengthMeters);
    }
    static bool through(const TrafficCar& car) { return car.lane == 6 || car.lane == 7; }
    TrafficCar& southCar(float frontToEdgeMeters, float speed, const std::string& name = "South") {
        TrafficCar& car = makeCar(0, 0.0f, name);
        car.placeOn(0, 80.0f - frontToEdgeMeters - 0.5f * car.lengthMeters, speed);
        return car;
    }
    TrafficCar& westCar(float frontToEdgeMeters, float speed, const std::string& name = "West") {
        TrafficCar& car = makeCar(3, 0.0f, name);
        car.placeOn(3, 74.0f - frontToEdgeMeters - 0.5f * car.lengthMeters, speed);
        return car;
    }
    // Runs until both are through (or `s` seconds); which got through first, and whether the
    // two ever stood in each other.
    struct Race {
        std::string first;
        bool touched = false;
        float seconds = 0.0f;
    };
    Race race(TrafficCar& a, TrafficCar& b, float s = 30.0f) {
        Race r;
        for (int i = 0, n = static_cast<int>(s / kStep); i < n && !(through(a) && through(b)); ++i) {
            runtime->frame(kStep);
            r.seconds += kStep;
            r.touched = r.touched || anyOverlap({&a, &b});
            if (r.first.empty() && through(a)) r.first = a.object().name;
            if (r.first.empty() && through(b)) r.first = b.object().name;
        }
        return r;
    }

    TrafficNetwork* network = nullptr;
};

// Who asked first goes first; asking in the same step, the nearer car; as near, the lower way.
TEST_F(TwoWayCrossingTest, CarsTakeTheirTurnsInArrivalOrderWithTheNearerFirstOnATie) {
    struct Case {
        const char* what;
        float southFront, southSpeed, westFront, westSpeed;
        const char* first;
    };
    const Case cases[] = {
        // The west car is there sooner at its speed, but the standing south car asked first.
        {"the first to ask", 8.0f, 0.0f, 40.0f, 10.0f, "South"},
        {"the same step, the nearer", 6.0f, 0.0f, 4.0f, 0.0f, "West"},
        {"the same step and as near, the lower way", 5.0f, 0.0f, 5.0f, 0.0f, "South"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeRuntime(7);
        build();
        TrafficCar& s = southCar(c.southFront, c.southSpeed);
        TrafficCar& w = westCar(c.westFront, c.westSpeed);
        const Race r = race(s, w);
        EXPECT_EQ(r.first, c.first);
        EXPECT_FALSE(r.touched);
        EXPECT_TRUE(through(s) && through(w)) << "both got through in " << r.seconds << " s";
    }
}

TEST_F(TwoWayCrossingTest, ACarWaitsAtTheEdgeWhileACrossingCarHasTheTurnAndIsNotRunIntoFromBehind) {
    build();
    // The west car, slow, is nearer and asks first; the south car arrives as it drives through.
    TrafficCar& w = westCar(1.0f, 2.0f);
    w.speedFactor = 0.3f;
    TrafficCar& s = southCar(14.0f, 10.0f);
    TrafficCar& behind = southCar(30.0f, 10.0f, "Behind");
    bool waited = false;
    float nearestGap = 1e9f;
    for (int i = 0; i < 500; ++i) {
        runtime->frame(kStep);
        // Until the west car is past the crossing at x = 0 at least.
        if (w.lane != 7 && w.transform().position().x < 0.0f) {
            EXPECT_GT(frontToEdge(s), 0.0f) << "it kept out while the west car had the crossing";
        }
        waited = waited || (s.hold() == TrafficHold::Junction && s.speedMps() < 0.1f);
        if (south(behind) && south(s))
            nearestGap = std::min(nearestGap, s.transform().position().z - behind.transform().position().z -
                                                  0.5f * (s.lengthMeters + behind.lengthMeters));
        EXPECT_FALSE(anyOverlap({&w, &s, &behind}));
    }
    EXPECT_TRUE(waited);
    EXPECT_GT(nearestGap, behind.standstillGapMeters - 0.5f) << "the car behind stopped behind it";
    EXPECT_TRUE(through(s) && through(behind));
}

TEST_F(TwoWayCrossingTest, ACarFoundStandingInTheJunctionHoldsItUntilItHasDrivenOut) {
    build();
    // Put down where the ways cross, as a car placed by hand might be.
    TrafficCar& inside = makeCar(1, 6.0f, "South");
    TrafficCar& w = westCar(10.0f, 8.0f);
    const Race r = race(inside, w);
    EXPECT_EQ(r.first, "South");
    EXPECT_FALSE(r.touched);
}

// The south car is granted its turn, then stands behind the player's car, which is stopped in
// its lane short of the junction (clear of the way through, so the south car does not give way
// to it there). The west car does not wait for ever for a turn that is not
// being used: it goes once it has waited its patience and nothing is moving in its way.
TEST_F(TwoWayCrossingTest, ACarThatHasWaitedTooLongForAStandingCarGoesAndTheOtherWaitsItsTurn) {
    build();
    Object& player = runtime->createObject("PlayerCar");
    player.tag = "Player";
    player.transform().localPosition = {0.0f, 0.8f, -6.0f};
    TrafficCar& s = southCar(12.0f, 0.0f);
    seconds(1.0f);
    TrafficCar& w = westCar(30.0f, 8.0f);
    JunctionReservations& book = network->reservations();
    const float patience = book.patienceSeconds;
    float firstWait = -1.0f;
    float t = 0.0f;
    for (; t < 30.0f && !through(w); t += kStep) {
        runtime->frame(kStep);
        if (firstWait < 0.0f && w.hold() == TrafficHold::Junction) firstWait = t;
        EXPECT_FALSE(anyOverlap({&s, &w}));
    }
    ASSERT_TRUE(through(w)) << "the west car is still waiting";
    ASSERT_GE(firstWait, 0.0f) << "it waited for the south car's turn first";
    EXPECT_GT(t - firstWait, patience) << "it waited its patience, and then drove through";
    EXPECT_LT(t - firstWait, patience + 5.0f);
    EXPECT_FALSE(through(s));

    player.transform().localPosition.x = 40.0f;
    seconds(10.0f);
    EXPECT_TRUE(through(s)) << "once the player's car has gone, the south car asks again and goes";
}

// Twelve cars going round and round through a crossroads where every arm goes every way: no
// two ever stand in each other, and none is kept waiting for good.
TEST_F(TrafficTest, ABusyCrossroadsNeverHasTwoCarsInEachOtherAndKeepsEveryCarMoving) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        makeRuntime(seed);
        const Crossroads roads;
        makeNetwork(roads.lanes);
        std::vector<TrafficCar*> cars;
        for (int i = 0; i < 12; ++i) {
            const int arm = i % 4;
            TrafficCar& car = makeCar(roads.arriving[static_cast<std::size_t>(arm)], 0.0f, "Car" + std::to_string(i));
            car.placeOn(car.lane, 50.0f - 15.0f * static_cast<float>(i / 4), 8.0f);
            cars.push_back(&car);
        }
        std::map<TrafficCar*, int> passes;
        int overlapFrames = 0;
        for (int step = 0; step < static_cast<int>(180.0f / kStep); ++step) {
            runtime->frame(kStep);
            if (anyOverlap(cars)) ++overlapFrames;
            // Round again from the arm it came out on, once there is room at the start.
            for (TrafficCar* car : cars) {
                const auto leaving = std::find(roads.leaving.begin(), roads.leaving.end(), car->lane);
                if (leaving == roads.leaving.end() || car->distanceMeters < Crossroads::kArmMeters - 8.0f) continue;
                const int lane = roads.arriving[static_cast<std::size_t>(leaving - roads.leaving.begin())];
                const bool room = std::none_of(cars.begin(), cars.end(), [&](const TrafficCar* other) {
                    return other->lane == lane && other->distanceMeters < 15.0f;
                });
                if (!room) continue;
                car->placeOn(lane, 0.0f, 8.0f);
                ++passes[car];
            }
        }
        EXPECT_EQ(overlapFrames, 0);
        for (TrafficCar* car : cars) EXPECT_GE(passes[car], 4) << car->object().name;
    }
}

TEST_F(TrafficTest, TheSpawnerPutsNoCarInAJunctionNorAtItsEdge) {
    const Crossroads roads;
    TrafficNetwork& network = makeNetwork(roads.lanes);
    TrafficSpawner& spawner = runtime->createObject("Spawner").addComponent<TrafficSpawner>();
    spawner.count = 30;
    spawner.radiusMeters = 100.0f;
    spawner.initialMinDistanceMeters = 0.0f;
    spawner.minSpacingMeters = 6.0f;
    runtime->frame(kStep);
    ASSERT_GT(spawner.liveCount(), 5);
    const LaneNetwork& lanes = *network.network();
    for (const Handle<TrafficCar>& handle : spawner.spawned()) {
        const TrafficCar* car = handle.get();
        ASSERT_NE(car, nullptr);
        EXPECT_FALSE(network.junctions()->isWay(car->lane)) << "on lane " << car->lane;
        if (lanes.next(car->lane).size() > 1) {
            EXPECT_LT(car->distanceMeters, lanes.length(car->lane) - 12.0f);
        }
        if (network.junctions()->leavesJunction(car->lane)) {
            EXPECT_GT(car->distanceMeters, 12.0f);
        }
    }
}

}  // namespace
}  // namespace engine::testing
