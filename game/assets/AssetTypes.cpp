/*
 * Passes one type registry to the Register function of each car, rim, paint and tyre type, so the
 * types describe themselves and this list only names them; a new type needs its own call.
 */
#include "game/assets/AssetTypes.h"

#include "game/assets/CarModel.h"
#include "game/assets/CarModelData.h"
#include "game/assets/CarPaints.h"
#include "game/assets/MenuTyre.h"
#include "game/assets/RimModelData.h"
#include "game/assets/VehicleTyre.h"
#include "game/assets/VehicleTyreData.h"
#include "game/assets/WheelModel.h"

namespace game {

void registerAssetTypes(engine::TypeRegistry& types) {
    CarModelData::Register(types);
    RimModelData::Register(types);
    CarPaints::Register(types);
    CarModel::Register(types);
    WheelModel::Register(types);
    VehicleTyreData::Register(types);
    VehicleTyre::Register(types);
    MenuTyre::Register(types);
}

}  // namespace game
