#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/levelgen/LevelPlan.h"

namespace levelgen {

// A parked-car template of LevelData.levelCars: which car model, and the box it fills.
struct LevelCarModel {
    int carIndex = 0;         // cars/CarNN.json
    glm::vec2 sizeM{1.8f, 4.4f};  // width, length
    float heightM = 1.5f;
    float centreOfMassHeightM = 0.4f;  // the car model's origin above the ground
    float wheelRadiusM = 0.3f;
};

// What a band of levels asks for; the planner finds, for each level, a route through the
// world's streets that meets it and passes every check.
struct LevelTier {
    int minMoves = 0, maxMoves = 0;  // junctions passed
    int minTurns = 0, maxTurns = 0;  // car-park entry included
    int minLights = 0, maxLights = 0;
    float minLengthM = 0.0f, maxLengthM = 1e9f;
    bool carPark = false;      // a tight bay in a car-park aisle, a car standing just past it
    bool pavementCars = false;  // cars parked on the pavement beside a lane bay
    bool barrier = false;
    int checkpoints = 0;       // checkpoint levels: markers along the route
    // A level kept where it always was (the first of each mode, which scripts and players
    // know): the route starts and ends at these points, the markers stand at these places.
    std::optional<glm::vec3> pinStart, pinEnd;
    std::vector<glm::vec3> pinCheckpoints;
    float pinTimeSeconds = 0.0f;
};

LevelTier careerTier(int number);
LevelTier checkpointTier(int number);

class LevelPlanner {
public:
    LevelPlanner(std::vector<std::unique_ptr<LevelWorld>> worlds, std::vector<LevelCarModel> cars);

    // Level `number` (from 1) on world (number - 1) mod 3; `problems` says why when no route
    // fits (the level then has `route` empty).
    LevelPlan career(int number, std::vector<std::string>& problems);
    LevelPlan checkpoint(int number, std::vector<std::string>& problems);

    const LevelWorld& world(int number) const;
    const std::vector<LevelCarModel>& cars() const { return cars_; }

private:
    struct Candidate {
        std::vector<int> streets;
        std::vector<Move> moves;
        int lights = 0, turns = 0;
        float lengthM = 0.0f;
    };
    std::vector<Candidate> candidates(const LevelWorld& world, const LevelTier& tier) const;
    bool place(const LevelWorld& world, const LevelTier& tier, const Candidate& c, LevelPlan& level, RoutePlan& plan);
    void addCars(const LevelWorld& world, const LevelTier& tier, const RoutePlan& plan, LevelPlan& level, int number) const;

    std::vector<std::unique_ptr<LevelWorld>> worlds_;
    std::vector<LevelCarModel> cars_;
    std::vector<std::vector<std::string>> used_;  // per world: routes taken by earlier levels
};

}  // namespace levelgen
