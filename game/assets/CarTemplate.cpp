/*
 * Works out how a car drives from its shape and writes that, with the wheel and camera positions,
 * as a JSON template. carTemplate takes the numbers from driveSettings and the positions from
 * carLayout, then shifts every position by the same lift. Numbers are rounded on the way out, and
 * the ordered JSON type keeps keys in the order they are added.
 */
#include "game/assets/CarTemplate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/assets/CarGenerator.h"

namespace game {

namespace {
// Rounded so the written files read well and stay stable from run to run.
float round3(float v) { return std::round(v * 1000.0f) / 1000.0f; }
float round0(float v) { return std::round(v); }

nlohmann::ordered_json vec(glm::vec3 v) { return {round3(v.x), round3(v.y), round3(v.z)}; }

// Two is a minimum width: 7 gives "07", while 123 stays "123".
std::string twoDigits(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", i);
    return text;
}
}  // namespace

std::string carModelPath(int carIndex) { return "cars/Car" + twoDigits(carIndex) + ".json"; }
std::string carTemplatePath(int carIndex) { return "templates/cars/Car" + twoDigits(carIndex) + ".json"; }

CarDriveSettings driveSettings(const CarShape& s) {
    CarDriveSettings d;
    const float p = std::clamp(s.performance, 0.0f, 1.0f);
    // About 130 kg for every cubic metre the body fills: a 4 m hatchback comes out near 1,150 kg.
    const float volume = s.lengthM * s.widthM * (s.roofHeightM - s.rideHeightM);
    d.massKg = round0(std::clamp(130.0f * volume * s.massFactor, 450.0f, 3500.0f));
    d.maxDriveForce = round0(d.massKg * (3.6f + 5.4f * p));
    d.maxBrakeForce = round0(d.massKg * (8.0f + 3.0f * p));
    d.powerCapWatts = round0(d.massKg * (55.0f + 300.0f * p * p));
    // Tall cars lean and lose grip; low sporty ones hold on.
    const float tall = std::clamp((s.roofHeightM - 1.45f) * 0.3f, -0.05f, 0.2f);
    // A roof at 2.2 m gives 0.225, capped to a penalty of 0.2; one at 1.1 m gives a bonus limited
    // to 0.05.
    d.handlingBias = round3(std::clamp(0.9f + 0.35f * p - tall, 0.75f, 1.3f));
    // Each metre of wheelbase beyond 2.5 takes off 6 degrees: 3.5 m steers 29, and 4 m would give
    // 26 but stops at 28.
    d.maxSteerDegrees = round3(std::clamp(35.0f - (s.wheelbaseM - 2.5f) * 6.0f, 28.0f, 40.0f));
    return d;
}

nlohmann::ordered_json carTemplate(int carIndex, const CarShape& shape) {
    const CarLayout ground = carLayout(shape);
    // Lowers every point by the centre of mass height, so that a point at that height ends up at y
    // = 0. Any new child position needs the same shift.
    const glm::vec3 lift{0.0f, -ground.centreOfMassHeightM, 0.0f};
    const CarDriveSettings drive = driveSettings(shape);
    nlohmann::ordered_json root;
    root["name"] = "Car" + twoDigits(carIndex);
    root["tag"] = "Player";
    // The explicit array call keeps this a list; the JSON library turns nested braces of name and
    // value pairs into objects.
    root["components"] = nlohmann::ordered_json::array(
        {{{"type", "CarModel"}, {"model", carModelPath(carIndex)}},
         {{"type", "VehicleController"},
          {"mass", drive.massKg},
          {"maxDriveForce", drive.maxDriveForce},
          {"maxBrakeForce", drive.maxBrakeForce},
          {"handlingBias", drive.handlingBias},
          {"powerCapWatts", drive.powerCapWatts},
          {"maxSteerDegrees", drive.maxSteerDegrees},
          {"wheelRadius", round3(shape.wheelRadiusM)}}});
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    // The order must match wheelCentresM, which is read with the same index; the index's parity
    // also picks wheelRotation.
    const char* sockets[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        // The wheel itself is fitted when the car is made: the rim chosen in the garage.
        nlohmann::ordered_json tyre = {{"type", "VehicleTyre"},
                                       {"wheelRotation", i % 2 == 0 ? 0 : 1},
                                       {"vehicleTyre", kVehicleTyreDataPath}};
        children.push_back({{"name", sockets[i]},
                            {"position", vec(ground.wheelCentresM[std::size_t(i)] + lift)},
                            {"components", nlohmann::ordered_json::array({tyre})}});
    }
    children.push_back({{"name", "InteriorCameraPoint"}, {"position", vec(ground.interiorCameraM + lift)}});
    children.push_back({{"name", "BonnetCameraPoint"}, {"position", vec(ground.bonnetCameraM + lift)}});
    root["children"] = children;
    return root;
}

}  // namespace game
