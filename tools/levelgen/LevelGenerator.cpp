/*
 * Builds the whole set of level files in memory and returns them for the caller to store. Worlds
 * are loaded first, then car parameters are read and turned into parked and traffic templates, and
 * the planner made from both yields the career and checkpoint levels. A world or car that cannot
 * be read ends the run with the files gathered so far; a level that cannot be planned is reported
 * and left out. The two data documents come last, because they list what succeeded.
 */
#include "tools/levelgen/LevelGenerator.h"

#include <cstdio>

#include "engine/core/JsonFile.h"

namespace levelgen {

// The position in this list is passed to loadLevelWorld as the world's number, so reordering
// renumbers the worlds.
const std::vector<std::string>& levelWorldNames() {
    static const std::vector<std::string> names{"downtown", "suburb", "port"};
    return names;
}

// The position here becomes the LevelCar number: model 6 stands third and is LevelCar2.
const std::vector<int>& levelCarModels() {
    static const std::vector<int> cars{1, 4, 6, 9, 12, 15};
    return cars;
}

const std::vector<int>& trafficCarModels() {
    static const std::vector<int> cars{0, 1, 6, 9};
    return cars;
}

std::vector<LevelFile> generateLevels(const std::filesystem::path& contentDir, std::vector<std::string>& problems) {
    std::vector<LevelFile> files;
    std::vector<std::unique_ptr<LevelWorld>> worlds;
    for (std::size_t i = 0; i < levelWorldNames().size(); ++i) {
        std::string error;
        auto w = loadLevelWorld(contentDir, levelWorldNames()[i], static_cast<int>(i), error);
        if (!w) {
            problems.push_back(error);
            return files;
        }
        worlds.push_back(std::move(w));
    }
    std::vector<LevelCarModel> cars;
    nlohmann::ordered_json carPaths = nlohmann::ordered_json::array();
    for (int carIndex : levelCarModels()) {
        char path[32];
        std::snprintf(path, sizeof path, "cars/Car%02d.json", carIndex);
        const auto car = engine::readJsonFile(contentDir / path);
        if (!car) {
            problems.push_back(car.error());
            return files;
        }
        // `cars`, the template numbers and carPaths grow together, so one index means the same car
        // in all three.
        const int index = static_cast<int>(cars.size());
        cars.push_back(levelCarModel(carIndex, *car));
        files.push_back({levelCarPath(index), documentText(levelCarTemplate(cars.back(), index))});
        carPaths.push_back(levelCarPath(index));
    }
    // Traffic in the models no longer than the junctions' conflict zones allow for (4.2 m by
    // 1.8 m, TrafficNetwork's default).
    // Each model in two paints, so the streets are not full of one car.
    const char* const paints[][2] = {{"#B8322A", "#2F5FA8"}, {"#E0B422", "#3E8E4A"}, {"#C9CDD2", "#E07A1F"}, {"#2B2E33", "#2A8C8C"}};
    // Counts templates, not models. Model 6, third in its list, gets row 2 of the paints and
    // becomes TrafficCar4 and TrafficCar5.
    int trafficIndex = 0;
    for (int carIndex : trafficCarModels()) {
        char path[32];
        std::snprintf(path, sizeof path, "cars/Car%02d.json", carIndex);
        const auto car = engine::readJsonFile(contentDir / path);
        if (!car) {
            problems.push_back(car.error());
            return files;
        }
        const LevelCarModel model = levelCarModel(carIndex, *car);
        // The row is chosen once, before the counter moves inside the loop. Every traffic model
        // needs its own row of two paints: a fifth model without one would read past the table.
        for (const char* paint : paints[trafficIndex / 2]) {
            files.push_back({trafficCarPath(trafficIndex), documentText(trafficCarTemplate(model, trafficIndex, paint))});
            ++trafficIndex;
        }
    }
    // The worlds are handed over here and must not be used below; `cars` is still needed for the
    // career entries.
    LevelPlanner planner(std::move(worlds), cars);

    nlohmann::ordered_json career = nlohmann::ordered_json::array();
    for (int n = 1; n <= kCareerLevels; ++n) {
        std::vector<std::string> found;
        const LevelPlan level = planner.career(n, found);
        // An empty route marks a level that could not be planned, and only then are its messages
        // passed on. Later levels keep their numbers: if career 5 fails, level 6 is still written
        // as 06.json but becomes the fifth entry.
        if (level.route.empty()) {
            for (const std::string& p : found) problems.push_back("career " + std::to_string(n) + ": " + p);
            continue;
        }
        files.push_back({levelTemplatePath(true, n), documentText(level.prefab)});
        career.push_back(careerEntry(level, cars));
    }
    nlohmann::ordered_json checkpoints = nlohmann::ordered_json::array();
    for (int n = 1; n <= kCheckpointLevels; ++n) {
        std::vector<std::string> found;
        const LevelPlan level = planner.checkpoint(n, found);
        if (level.route.empty()) {
            for (const std::string& p : found) problems.push_back("checkpoint " + std::to_string(n) + ": " + p);
            continue;
        }
        files.push_back({levelTemplatePath(false, n), documentText(level.prefab)});
        checkpoints.push_back(checkpointEntry(level));
    }
    // levelCars lists the parked-car paths in template order, which is what gives a template
    // number its meaning.
    files.push_back({"assets/LevelData.json",
                     documentText({{"type", "LevelData"}, {"levels", career}, {"levelCars", carPaths}})});
    // The marker is only named here; it is not among the files returned.
    files.push_back({"assets/CheckpointData.json", documentText({{"type", "CheckpointData"},
                                                                 {"cpIconPrefab", "assets/CheckpointMarker.json"},
                                                                 {"cpLevels", checkpoints}})});
    return files;
}

}  // namespace levelgen
