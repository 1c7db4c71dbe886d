#pragma once

namespace engine {

class TypeRegistry;

// Registers CarAudio, CarViewConfig and CarCameraController for scene data (registerVehicleTypes
// calls it).
void registerVehicleAddOnTypes(TypeRegistry& types);

}  // namespace engine
