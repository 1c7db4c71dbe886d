#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/levelgen/LevelPlanner.h"

namespace levelgen {

// One generated file: its path under the content folder and its exact bytes.
struct LevelFile {
    std::string path;
    std::string text;
};

// "levels/career/07.json", "levels/checkpoint/03.json".
std::string levelTemplatePath(bool career, int number);
std::string levelCarPath(int index);

// The parked-car template: a static box tagged "Engel" around the car model, which stands on
// the ground at the template's origin.
nlohmann::ordered_json levelCarTemplate(const LevelCarModel& car, int index);
// "assets/TrafficCars/TrafficCar2.json".
std::string trafficCarPath(int index);
// A traffic car: the lanes drive it (its box collider is made to its size), the car model
// shows it and its wheels turn as it goes.
// `paint` is "#RRGGBB".
nlohmann::ordered_json trafficCarTemplate(const LevelCarModel& car, int index, const std::string& paint);
// LevelCarModel from a car's parameter file (content/cars/CarNN.json).
LevelCarModel levelCarModel(int carIndex, const nlohmann::json& carFile);

nlohmann::ordered_json careerEntry(const LevelPlan& level, const std::vector<LevelCarModel>& cars);
nlohmann::ordered_json checkpointEntry(const LevelPlan& level);

// A document laid out for reading and diffing: one member a line, lists of numbers on one line.
std::string documentText(const nlohmann::ordered_json& document);

}  // namespace levelgen
