#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "game/world/WorldAsset.h"
#include "tools/worldgen/Rng.h"

namespace worldgen {

// A straight street along one axis: north-south streets run along Z at x = `at`, east-west
// streets along X at z = `at`, from `from` to `to`. Streets end on another street or on
// purpose (a dead end gets a turning area).
struct Street {
    bool northSouth = true;
    float at = 0.0f;
    float from = 0.0f;
    float to = 0.0f;
};

// How a city looks: the plan draws roads, pavements, lights and lanes the same way for every
// city, and asks the style what to put on each block.
struct CityStyle {
    float laneWidthM = 4.0f;
    float pavementWidthM = 3.0f;
    float speedLimitMps = 13.9f;
    bool lightsAtEveryJunction = true;  // else only where four streets meet
    bool zebraCrossings = false;
    engine::Color road = engine::Color::rgba8(58, 60, 66);
    engine::Color centreLine = engine::Color::rgba8(236, 236, 226);
    engine::Color edgeLine = engine::Color::rgba8(236, 236, 226);
    engine::Color pavement = engine::Color::rgba8(176, 172, 164);
    engine::Color kerb = engine::Color::rgba8(128, 126, 120);
    float lampSpacingM = 30.0f;
    float treeSpacingM = 0.0f;  // 0: no street trees
};

// A block between streets: the lot inside its pavements, and which sides face a street.
struct Block {
    glm::vec2 min{0.0f}, max{0.0f};  // the lot, inside the pavements
    glm::vec2 kerbMin{0.0f}, kerbMax{0.0f};  // the whole block, out to the kerbs
    bool street[4] = {false, false, false, false};  // -Z, +X, +Z, -X
    bool outer = false;  // outside the street grid
    int index = 0;
};

// Lays out a street grid into a world: road pieces, junctions, markings, pavements, street
// lamps, traffic lights, lanes with their junction links and stop lines, and road areas.
class CityPlan {
public:
    CityPlan(CityStyle style, std::vector<Street> streets, float marginM);

    // `fillBlock` furnishes each block (buildings, parks, car parks); it may turn a block
    // into a car park with carPark(), which drops its pavements.
    void build(game::WorldAsset& world, Rng& rng, const std::function<void(const Block&, game::WorldAsset&, Rng&)>& fillBlock);
    // The lane network in the traffic's asset format.
    nlohmann::json lanes() const { return lanes_; }

    float roadWidth() const { return style_.laneWidthM * 2.0f; }
    glm::vec2 extentMin() const { return min_; }
    glm::vec2 extentMax() const { return max_; }

    // A point in the lane that runs along `street` in the given direction, `alongM` from
    // the street's start.
    glm::vec3 lanePoint(const Street& street, bool forward, float alongM) const;
    static float streetHeading(const Street& street, bool forward);

private:
    struct Junction {
        glm::vec2 centre;
        bool arm[4] = {false, false, false, false};  // -Z, +X, +Z, -X
        int arriving[4] = {-1, -1, -1, -1};          // lane arriving on each arm
        int leaving[4] = {-1, -1, -1, -1};
        bool lit = false;
    };

    int junctionAt(glm::vec2 p) const;
    bool inCarPark(glm::vec2 p) const;
    int addLane(std::vector<glm::vec3> points, bool smooth);
    void streetPieces(game::WorldAsset& world, Rng& rng);
    void junctionPieces(game::WorldAsset& world, Rng& rng);
    void blocks(game::WorldAsset& world, Rng& rng, const std::function<void(const Block&, game::WorldAsset&, Rng&)>& fillBlock);

    CityStyle style_;
    std::vector<Street> streets_;
    float margin_;
    glm::vec2 min_{0.0f}, max_{0.0f};
    std::vector<Junction> junctions_;
    std::vector<std::pair<glm::vec2, glm::vec2>> carParks_;
    nlohmann::json lanes_;
    std::vector<nlohmann::json> laneList_;
    std::vector<nlohmann::json> stopLines_;
    std::vector<std::vector<int>> next_;
};

// Small helpers the worlds share.
game::GroundRect rectBetween(glm::vec2 a, glm::vec2 b, float heading = 0.0f);
engine::Color jitter(const engine::Color& c, Rng& rng, float amount);
void addRoadArea(game::WorldAsset& world, glm::vec2 min, glm::vec2 max, float along);

}  // namespace worldgen
