#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The car and rim models: the "CarModelData", "RimModelData" and "CarPaints" assets and the
// "CarModel" and "WheelModel" components.
void registerAssetTypes(engine::TypeRegistry& types);

}  // namespace game
