#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/traffic/LaneNetwork.h"
#include "game/world/RoadSensors.h"
#include "game/world/WorldAsset.h"
#include "game/world/WorldColliders.h"

namespace levelgen {

enum class Turn { Straight, Left, Right };

// A way out of a street lane through a junction: the link lane and the street lane it leads to.
struct Move {
    int link = -1;
    int to = -1;  // index into LevelWorld::streets
    Turn turn = Turn::Straight;
};

// A lane along a street between two junctions (or a junction and a street end): the pieces
// routes are made of.
struct StreetLane {
    int lane = -1;
    glm::vec3 start{0.0f}, end{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    float lengthM = 0.0f;
    std::vector<Move> moves;
    std::string light;      // the post that stops this lane at its end; empty: no light
    float stopAtM = -1.0f;  // the stop line's distance from the start
};

// A straight aisle of a car park, between rows of bays, open to the street at both ends.
struct Aisle {
    glm::vec2 lotMin{0.0f}, lotMax{0.0f};  // the whole car park
    float z = 0.0f;                        // centre line (aisles run along x)
    float halfWidthM = 3.5f;
    // Empty bays beside the aisle, as the centre of the bay and the heading a car in it faces.
    std::vector<std::pair<glm::vec2, float>> freeBays;
};

// One world of the career and checkpoint levels as the generator sees it: the committed
// world and lanes, the obstacles and off-road sensors the builder will make from them, and the
// street graph.
struct LevelWorld {
    std::string name;
    int index = 0;  // in the driving scene's `maps`
    std::shared_ptr<game::WorldAsset> asset;
    engine::LaneNetwork lanes;
    std::vector<game::ObstacleBox> obstacles;
    std::vector<game::SensorBox> offRoad;
    std::vector<StreetLane> streets;
    std::vector<Aisle> aisles;
    float laneWidthM = 4.0f;

    int streetOfLane(int lane) const;
};

// Reads content/worlds/<name>/world.json and its lanes; null with `error` set when either
// cannot be read.
std::unique_ptr<LevelWorld> loadLevelWorld(const std::filesystem::path& contentDir, const std::string& name, int index,
                                           std::string& error);

// Builds the street graph and the car-park aisles from the world's data (also used by tests
// on hand-made worlds).
void analyseWorld(LevelWorld& world);

float headingOf(glm::vec3 direction);
glm::vec3 rightOf(glm::vec3 direction);

}  // namespace levelgen
