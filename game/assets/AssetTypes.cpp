#include "game/assets/AssetTypes.h"

#include "game/assets/CarModel.h"
#include "game/assets/CarModelData.h"
#include "game/assets/CarPaints.h"
#include "game/assets/RimModelData.h"
#include "game/assets/WheelModel.h"

namespace game {

void registerAssetTypes(engine::TypeRegistry& types) {
    CarModelData::Register(types);
    RimModelData::Register(types);
    CarPaints::Register(types);
    CarModel::Register(types);
    WheelModel::Register(types);
}

}  // namespace game
