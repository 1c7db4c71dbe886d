#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "game/assets/CarShape.h"

namespace game {

// The vehicle settings a car's template carries, worked out from its size and how sporty it
// is; the garage's upgrades later scale the forces and the handling bias.
struct CarDriveSettings {
    float massKg = 1200.0f;
    float maxDriveForce = 5200.0f;
    float maxBrakeForce = 10000.0f;
    float handlingBias = 1.0f;
    float powerCapWatts = 110000.0f;
    float maxSteerDegrees = 35.0f;
};

CarDriveSettings driveSettings(const CarShape& shape);

// The template of car `carIndex` (content/templates/cars/CarNN.json): the root tagged "Player"
// with its CarModel and VehicleController, a VehicleTyre on each wheel socket and the two camera
// points, at the places the CarModel will put them.
nlohmann::ordered_json carTemplate(int carIndex, const CarShape& shape);

// "cars/Car07.json" and "templates/cars/Car07.json".
std::string carModelPath(int carIndex);
std::string carTemplatePath(int carIndex);
inline constexpr int kCarCount = 17;
// The wheel models every car's wheels are fitted from.
inline constexpr const char* kVehicleTyreDataPath = "assets/VehicleTyreData.json";

}  // namespace game
