#pragma once

#include <nlohmann/json.hpp>

#include "game/world/WorldAsset.h"

namespace worldgen {

// A generated world and its lanes (a LaneNetwork document, or null when it has none).
struct World {
    game::WorldAsset asset;
    nlohmann::json lanes;
};

World downtownWorld();
World suburbWorld();
World portWorld();
World driftWorld();
World freeWorld();

}  // namespace worldgen
