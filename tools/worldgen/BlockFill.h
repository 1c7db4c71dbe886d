#pragma once

#include <vector>

#include "game/world/WorldAsset.h"
#include "tools/worldgen/CityPlan.h"
#include "tools/worldgen/Rng.h"

// What goes on a block: the furnishings the worlds choose from.
namespace worldgen::fill {

struct Palette {
    std::vector<engine::Color> walls;
    std::vector<engine::Color> roofs;
    std::vector<engine::Color> windows;
};

// The lot's own ground, a touch above the pavement around it.
void lot(game::WorldAsset& world, const Block& block, const engine::Color& colour);

// Splits the lot into plots and puts one building on each: towers and offices.
struct TowerDef {
    float minHeightM = 12.0f;
    float maxHeightM = 40.0f;
    float minPlotM = 14.0f;
    float maxPlotM = 28.0f;
    float setbackM = 1.0f;
    float floorM = 3.4f;
};
void towers(game::WorldAsset& world, const Block& block, Rng& rng, const Palette& palette, const TowerDef& def);

// Houses with gable roofs in two rows facing the long sides, gardens behind, a car by some.
void houses(game::WorldAsset& world, const Block& block, Rng& rng, const Palette& palette);

// Grass, trees, bushes, benches and paths.
void park(game::WorldAsset& world, const Block& block, Rng& rng, bool pines);

// Tarmac at road level out to the kerbs, painted bays, some of them taken.
void carPark(game::WorldAsset& world, const Block& block, Rng& rng, float takenShare);

// Big sheds with sawtooth roofs and a yard of containers and lorries.
void warehouses(game::WorldAsset& world, const Block& block, Rng& rng, const Palette& palette);
void containerYard(game::WorldAsset& world, const Block& block, Rng& rng);

}  // namespace worldgen::fill
