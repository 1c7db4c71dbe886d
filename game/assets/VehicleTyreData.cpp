/*
 * Registers the asset type and its wheel list under the names given here.
 */
#include "game/assets/VehicleTyreData.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void VehicleTyreData::Register(engine::TypeRegistry& types) {
    types.asset<VehicleTyreData>("VehicleTyreData").field("wheels", &VehicleTyreData::wheels);
}

}  // namespace game
