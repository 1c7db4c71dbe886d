// One frame of the driving scene through the runtime: the player's raycast car in a city of
// 6 x 6 junctions (a 20,000-triangle ground, 200 buildings, 30 road sensors, 72 traffic
// lights), with and without 20 traffic cars kept around it by the spawner. A frame is 0.02 s,
// so one physics step each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/traffic/LaneNetwork.h"
#include "engine/traffic/TrafficCar.h"
#include "engine/traffic/TrafficLight.h"
#include "engine/traffic/TrafficNetwork.h"
#include "engine/traffic/TrafficSpawner.h"
#include "engine/vehicle/VehicleController.h"

namespace {

using namespace engine;

// Times traffic on a grid of junctions, both inside a full city with physics and as logic alone.
// gridNetwork() builds the lanes, their links and the stop lines; City adds ground, buildings,
// sensors, lights, the player and, if asked, a spawner. Stop lines and lights are matched by the
// text of lightId(), so both sides must build it the same way. Each scene runs 500 frames before
// timing starts, and the with and without pair share everything but the spawner, so their
// difference is the cost of the traffic.
constexpr int kJunctions = 6;
constexpr float kSpacing = 100.0f;
constexpr float kJunctionHalf = 8.0f;
constexpr float kLaneOffset = 1.75f;

// The order matters: opposite directions are neighbours, so d ^ 1 reverses one, and the first two
// lie on the x axis, which lightId() tests with direction < 2.
const glm::vec3 kDirections[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};

// A quarter turn in the ground plane: +x gives -z, +z gives +x. Opposite directions give opposite
// results, so the two lanes of a road fall on either side of its middle, 3.5 m apart.
glm::vec3 rightOf(const glm::vec3& d) { return {d.z, 0.0f, -d.x}; }
// Integer halving puts junction (3, 3) at the origin, so the grid runs from -300 to 200 on both
// axes rather than being centred.
glm::vec3 node(int i, int j) { return {(i - kJunctions / 2) * kSpacing, 0.0f, (j - kJunctions / 2) * kSpacing}; }
bool inside(int i, int j) { return i >= 0 && j >= 0 && i < kJunctions && j < kJunctions; }
// Both directions of one axis share an id: junction (2, 3) with direction 0 or 1 gives "j2_3ew".
std::string lightId(int i, int j, int direction) {
    std::string id = "j";
    id += std::to_string(i);
    id += '_';
    id += std::to_string(j);
    id += direction < 2 ? "ew" : "ns";
    return id;
}

// Two lanes on every road between neighbouring junctions, and through every junction a turn
// or straight-on lane from each way in to each way out but back.
std::shared_ptr<LaneNetwork> gridNetwork() {
    // Two passes are needed, because a lane through a junction refers to the road lanes on both
    // sides by index. The first makes 120 road lanes, the second 296 connecting lanes.
    auto network = std::make_shared<LaneNetwork>();
    // Road lanes by (junction they leave, direction).
    std::vector<int> road(kJunctions * kJunctions * 4, -1);
    // Four slots per junction: (1, 0) with direction 2 is slot 6. Slots that point off the grid
    // keep their -1.
    const auto roadIndex = [](int i, int j, int d) { return (j * kJunctions + i) * 4 + d; };
    for (int j = 0; j < kJunctions; ++j)
        for (int i = 0; i < kJunctions; ++i)
            for (int d = 0; d < 4; ++d) {
                const int ti = i + static_cast<int>(kDirections[d].x);
                const int tj = j + static_cast<int>(kDirections[d].z);
                if (!inside(ti, tj)) continue;
                const glm::vec3 dir = kDirections[d];
                Lane lane;
                // From junction (3, 3) towards +x the lane runs from (8, 0, -1.75) to (92, 0,
                // -1.75), stopping short of both junctions to leave room for the connecting lanes.
                lane.points = {node(i, j) + dir * kJunctionHalf + rightOf(dir) * kLaneOffset,
                               node(ti, tj) - dir * kJunctionHalf + rightOf(dir) * kLaneOffset};
                lane.speedLimitMps = 12.0f;
                // Taken before the push, the size is the index the new lane is about to get.
                road[static_cast<std::size_t>(roadIndex(i, j, d))] = static_cast<int>(network->lanes.size());
                network->lanes.push_back(lane);
                // The light belongs to the junction the lane arrives at, not the one it leaves.
                network->stopLines.push_back(
                    StopLine{.lane = static_cast<int>(network->lanes.size()) - 1, .distanceMeters = -1.0f, .light = lightId(ti, tj, d)});
            }
    for (int j = 0; j < kJunctions; ++j)
        for (int i = 0; i < kJunctions; ++i)
            for (int d = 0; d < 4; ++d) {
                const int fi = i + static_cast<int>(kDirections[d].x);
                const int fj = j + static_cast<int>(kDirections[d].z);
                if (!inside(fi, fj)) continue;
                // The road arriving at (i, j) from (fi, fj) travels the opposite way.
                const int in = d ^ 1;
                // Never -1: both junctions are inside the grid, so the first pass made this lane.
                const int arriving = road[static_cast<std::size_t>(roadIndex(fi, fj, in))];
                for (int out = 0; out < 4; ++out) {
                    if (out == d) continue;  // back the way it came
                    const int leaving = road[static_cast<std::size_t>(roadIndex(i, j, out))];
                    // At the rim some ways out lead off the grid. Even a corner keeps one exit
                    // besides the way back, so no road lane ends without a successor.
                    if (leaving < 0) continue;
                    // These references hold only until the push at the end of this round, which
                    // may move the lanes in memory. The end points are therefore copied out and
                    // the lanes looked up afresh each time.
                    const Lane& a = network->lanes[static_cast<std::size_t>(arriving)];
                    const Lane& b = network->lanes[static_cast<std::size_t>(leaving)];
                    Lane turn;
                    const glm::vec3 from = a.points.back();
                    const glm::vec3 to = b.points.front();
                    if (out == in) {
                        turn.points = {from, to};
                        turn.speedLimitMps = 12.0f;
                    } else {
                        // The inner points continue 3 m along the old direction and start 3 m
                        // before the new one, so the curve meets both roads in line. Arriving at
                        // (3, 3) along +x and leaving along +z gives (-8, -1.75), (-5, -1.75),
                        // (1.75, 5), (1.75, 8) in x and z.
                        turn.points = {from, from + kDirections[in] * 3.0f, to - kDirections[out] * 3.0f, to};
                        turn.smooth = true;
                        turn.speedLimitMps = 7.0f;
                    }
                    turn.next = {leaving};
                    // Again the index is read before the push; the link runs from arriving road to
                    // connecting lane to leaving road.
                    network->lanes[static_cast<std::size_t>(arriving)].next.push_back(static_cast<int>(network->lanes.size()));
                    network->lanes.push_back(turn);
                }
            }
    return network;
}

struct City {
    explicit City(int trafficCars) {
        log.setQuiet(true);
        RuntimeConfig config;
        config.seed = 5;
        runtime = std::make_unique<Runtime>(config, log);
        runtime->addSystem(std::make_unique<PhysicsSystem>());
        constexpr int kCells = 100;
        // 100 cells of 6 m cover -300 to 300, which holds the whole junction grid.
        constexpr float kCell = 6.0f;
        std::vector<glm::vec3> vertices;
        std::vector<std::uint32_t> indices;
        for (int z = 0; z <= kCells; ++z)
            for (int x = 0; x <= kCells; ++x) vertices.push_back({x * kCell - 300.0f, 0.0f, z * kCell - 300.0f});
        const auto at = [](int x, int z) { return static_cast<std::uint32_t>(z * (kCells + 1) + x); };
        for (int z = 0; z < kCells; ++z)
            for (int x = 0; x < kCells; ++x)
                indices.insert(indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
        runtime->createObject("Ground").addComponent<Collider>().setMesh(std::move(vertices), std::move(indices));
        // Eight buildings in each of 25 blocks.
        for (int b = 0; b < 200; ++b) {
            const int block = b / 8;
            const int k = b % 8;
            Object& building = runtime->createObject("Building");
            const glm::vec3 corner = node(block % 5, block / 5) + glm::vec3(20.0f, 0.0f, 20.0f);
            // Two rows of four between the roads: b = 13 is block 1, k = 5, and stands at (-162,
            // 10, -240).
            building.transform().localPosition = corner + glm::vec3((k % 4) * 18.0f, 10.0f, (k / 4) * 40.0f);
            building.addComponent<Collider>().size = {12.0f, 20.0f, 12.0f};
        }
        for (int s = 0; s < 30; ++s) {
            Object& sensor = runtime->createObject("Sensor");
            // s = 21 belongs to junction (3, 3) and lands at (50, 1, -1.75), halfway along its +x
            // lane.
            sensor.transform().localPosition = node(s % kJunctions, (s / kJunctions) % kJunctions) + glm::vec3(50.0f, 1.0f, -kLaneOffset);
            sensor.addComponent<TriggerVolume>().size = {2.0f, 4.0f, 4.0f};
        }
        Object& roads = runtime->createObject("Roads");
        TrafficNetwork& network = roads.addComponent<TrafficNetwork>();
        network.setLanes(gridNetwork());
        for (int j = 0; j < kJunctions; ++j)
            for (int i = 0; i < kJunctions; ++i) {
                TrafficLight* leader = nullptr;
                for (int axis = 0; axis < 2; ++axis) {
                    Object& post = runtime->createObject("Light", &roads);
                    for (const char* colour : {"Green", "Amber", "Red"}) runtime->createObject(colour, &post);
                    TrafficLight& light = post.addComponent<TrafficLight>();
                    light.id = lightId(i, j, axis == 0 ? 0 : 2);
                    // Spreads the junctions over offsets of 0 to 25 seconds: (2, 5) gives 29 % 26
                    // = 3. Both lights of a junction get the same value.
                    light.offsetSeconds = static_cast<float>((i * 7 + j * 3) % 26);
                    // The first light of a junction leads; the second refers to it and is marked
                    // as crossing. The pointer starts at null for each junction, so pairs never
                    // mix.
                    if (leader) {
                        light.phaseOf = Handle<TrafficLight>(leader);
                        light.crossing = true;
                    }
                    leader = &light;
                }
            }
        Object& player = runtime->createObject("Player");
        player.tag = "Player";
        // Circling slowly in the middle junction, among the traffic but clear of the buildings.
        player.transform().localPosition = {0.0f, 0.8f, -6.0f};
        VehicleController& controller = player.addComponent<VehicleController>();
        controller.setSteerInput(1.0f);
        controller.setThrottleInput(0.15f);
        // With a count of 0 no spawner exists at all, which is why the live count below is guarded
        // by the same test.
        if (trafficCars > 0) {
            TrafficSpawner& spawner = runtime->createObject("Traffic").addComponent<TrafficSpawner>();
            spawner.count = trafficCars;
            spawner.radiusMeters = 250.0f;
            spawner.despawnDistanceMeters = 280.0f;
            spawner.minSpawnDistanceMeters = 80.0f;
        }
        for (int i = 0; i < 500; ++i) runtime->frame(0.02f);  // ten seconds: traffic spread out
        // Counted once after the warm-up, so the reported figure is the traffic at the start of
        // timing.
        spawnerCars = trafficCars > 0 ? runtime->findComponent<TrafficSpawner>()->liveCount() : 0;
    }

    // The runtime is built on this log, so it must be declared first.
    Log log;
    std::unique_ptr<Runtime> runtime;
    int spawnerCars = 0;
};

void runFrames(benchmark::State& state, int trafficCars) {
    City city(trafficCars);
    for (auto _ : state) city.runtime->frame(0.02f);
    state.counters["trafficCars"] = city.spawnerCars;
}

void BM_CityFrameWithoutTraffic(benchmark::State& state) { runFrames(state, 0); }
void BM_CityFrameWith20TrafficCars(benchmark::State& state) { runFrames(state, 20); }
BENCHMARK(BM_CityFrameWithoutTraffic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CityFrameWith20TrafficCars)->Unit(benchmark::kMicrosecond);

// The traffic logic alone: 20 cars stepping without a physics system in the runtime.
void BM_TwentyTrafficCarsOneStepLogicOnly(benchmark::State& state) {
    Log log;
    log.setQuiet(true);
    Runtime runtime(RuntimeConfig{}, log);
    // No light objects are created here, though the network still carries stop lines that name
    // them. The spawner's count is also left at its default, so the trafficCars counter shows how
    // many cars were really timed.
    TrafficNetwork& network = runtime.createObject("Roads").addComponent<TrafficNetwork>();
    network.setLanes(gridNetwork());
    Object& player = runtime.createObject("Player");
    player.tag = "Player";
    TrafficSpawner& spawner = runtime.createObject("Traffic").addComponent<TrafficSpawner>();
    spawner.radiusMeters = 250.0f;
    spawner.despawnDistanceMeters = 280.0f;
    for (int i = 0; i < 500; ++i) runtime.frame(0.02f);
    for (auto _ : state) runtime.frame(0.02f);
    state.counters["trafficCars"] = spawner.liveCount();
}
BENCHMARK(BM_TwentyTrafficCarsOneStepLogicOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
