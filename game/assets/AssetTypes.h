#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The car and rim models: the "CarModelData", "RimModelData", "CarPaints" and "VehicleTyreData"
// assets and the "CarModel", "WheelModel", "VehicleTyre" and "MenuTyre" components.
void registerAssetTypes(engine::TypeRegistry& types);

}  // namespace game
