/*
 * Pairs the names used in the data with the C++ members of WorldAsset and WorldBuilder, so that
 * the engine's registry can reach those fields by name.
 */
#include "game/world/WorldTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/world/WorldBuilder.h"
#include "game/world/WorldCodecs.h"

namespace game {

void registerWorldTypes(engine::TypeRegistry& types) {
    // Each string is tied by hand to a member pointer, so renaming a member leaves the registered
    // name as it was, while changing a string changes the name under which the field is known.
    types.asset<WorldAsset>("World")
        .field("name", &WorldAsset::name)
        .field("ground", &WorldAsset::ground)
        .field("groundColour", &WorldAsset::groundColour)
        .field("water", &WorldAsset::water)
        .field("roads", &WorldAsset::roads)
        .field("markings", &WorldAsset::markings)
        .field("slabs", &WorldAsset::slabs)
        .field("buildings", &WorldAsset::buildings)
        .field("props", &WorldAsset::props)
        .field("lights", &WorldAsset::lights)
        .field("spawns", &WorldAsset::spawns)
        .field("roadAreas", &WorldAsset::roadAreas)
        .field("lanes", &WorldAsset::lanes);
    types.component<WorldBuilder>("WorldBuilder").field("world", &WorldBuilder::world);
}

}  // namespace game
