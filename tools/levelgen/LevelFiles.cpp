/*
 * Turns planned levels and car measurements into the game's JSON documents, and the documents into
 * text with a fixed layout. Small helpers round the numbers and build placements and routes; the
 * template and entry functions assemble ordered objects from them, and documentText prints any
 * such object through the recursive write. The path functions are the single source of file names,
 * so an entry and the file it refers to agree. Nothing here touches the disk or keeps state.
 */
#include "tools/levelgen/LevelFiles.h"

#include <cstdio>

#include "game/world/WorldCodecs.h"

namespace levelgen {

namespace {

using Json = nlohmann::ordered_json;

Json fileNumber(float v) { return game::roundedForFile(v); }
Json fileVec3(glm::vec3 v) { return Json::array({fileNumber(v.x), fileNumber(v.y), fileNumber(v.z)}); }

// The heading is the turn about the vertical axis, hence the middle number of the rotation.
Json placement(glm::vec3 position, float headingDegrees) {
    return {{"position", fileVec3(position)}, {"rotation", fileVec3({0.0f, headingDegrees, 0.0f})}};
}

// Route points are written at height 0, whatever the plan holds; placements keep their height.
Json route(const std::vector<glm::vec3>& points) {
    Json out = Json::array();
    for (const glm::vec3& p : points) out.push_back(fileVec3({p.x, 0.0f, p.z}));
    return out;
}

// True if a list holds only numbers or lists of numbers, such as a position or a whole route,
// which then stays on one line. A single string or object makes it false, so a list of paths is
// spread out.
bool flatList(const Json& j) {
    for (const Json& e : j) {
        if (e.is_number()) continue;
        if (e.is_array() && std::all_of(e.begin(), e.end(), [](const Json& x) { return x.is_number(); })) continue;
        return false;
    }
    return true;
}

// Appends a value at the current end of the text; the caller has already written the indentation
// or key before it. `indent` is the depth of the closing bracket, and members stand one space
// deeper. {"a":[1,2]} becomes a brace, a line with one space and "a": [1,2], and a closing brace.
void write(std::string& out, const Json& j, int indent) {
    const std::string pad(static_cast<std::size_t>(indent + 1), ' ');
    if (j.is_object() && !j.empty()) {
        out += "{\n";
        std::size_t i = 0;
        for (auto it = j.begin(); it != j.end(); ++it, ++i) {
            // Dumping the key as a JSON string adds the quotes and escapes special characters.
            out += pad + Json(it.key()).dump() + ": ";
            write(out, it.value(), indent + 1);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        out += std::string(static_cast<std::size_t>(indent), ' ') + "}";
    } else if (j.is_array() && !j.empty() && !flatList(j)) {
        out += "[\n";
        for (std::size_t i = 0; i < j.size(); ++i) {
            out += pad;
            write(out, j[i], indent + 1);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        out += std::string(static_cast<std::size_t>(indent), ' ') + "]";
    } else {
        // Plain values, flat lists and empty containers take the library's compact form; an empty
        // list is thus [] and not an opened and closed pair of lines.
        out += j.dump();
    }
}

}  // namespace

std::string levelTemplatePath(bool career, int number) {
    char name[64];
    std::snprintf(name, sizeof name, "levels/%s/%02d.json", career ? "career" : "checkpoint", number);
    return name;
}

std::string levelCarPath(int index) { return "assets/LevelCars/LevelCar" + std::to_string(index) + ".json"; }

// A key that is absent or not a number falls back to a typical car's value, so an incomplete
// parameter file still gives a usable model and no error.
LevelCarModel levelCarModel(int carIndex, const nlohmann::json& car) {
    auto value = [&](const char* key, float fallback) {
        auto it = car.find(key);
        return it != car.end() && it->is_number() ? it->get<float>() : fallback;
    };
    LevelCarModel m;
    m.carIndex = carIndex;
    m.sizeM = {value("widthM", 1.8f), value("lengthM", 4.4f)};
    m.heightM = value("roofHeightM", 1.5f);
    m.wheelRadiusM = value("wheelRadiusM", 0.3f);
    // With the fallbacks, the origin comes out at 0.17 + (0.9 - 0.17) * 0.35 = 0.4255 m.
    const float ride = value("rideHeightM", 0.17f), belt = value("beltHeightM", 0.9f);
    // Where the car model puts its origin (its centre of mass) above the ground.
    m.centreOfMassHeightM = ride + (belt - ride) * 0.35f;
    return m;
}

// `index` names the template while car.carIndex picks the model it shows; the two need not match.
// The library reads a braced list of pairs that begin with strings as an object, so each list here
// is built with Json::array.
Json levelCarTemplate(const LevelCarModel& car, int index) {
    char model[32];
    std::snprintf(model, sizeof model, "cars/Car%02d.json", car.carIndex);
    Json wheels = Json::array();
    for (const char* socket : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
        wheels.push_back({{"name", socket}, {"children", Json::array({{{"name", "Wheel"}, {"components", Json::array({{{"type", "WheelModel"}}})}}})}});
    return {{"name", "LevelCar" + std::to_string(index)},
            {"tag", "Engel"},
            {"components", Json::array({{{"type", "Collider"},
                                         {"center", fileVec3({0.0f, car.heightM * 0.5f, 0.0f})},
                                         {"size", fileVec3({car.sizeM.x, car.heightM, car.sizeM.y})}}})},
            {"children", Json::array({{{"name", "Model"},
                                       {"tag", "Engel"},
                                       {"position", fileVec3({0.0f, car.centreOfMassHeightM, 0.0f})},
                                       {"components", Json::array({{{"type", "CarModel"}, {"model", model}}})},
                                       {"children", wheels}}})}};
}

std::string trafficCarPath(int index) { return "assets/TrafficCars/TrafficCar" + std::to_string(index) + ".json"; }

// Built like the parked car, but without a tag or a written collider: the TrafficCar component
// gets the measurements, and the model gets its paint.
Json trafficCarTemplate(const LevelCarModel& car, int index, const std::string& paint) {
    char model[32];
    std::snprintf(model, sizeof model, "cars/Car%02d.json", car.carIndex);
    Json wheels = Json::array(), turning = Json::array();
    for (const char* socket : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
        // The "#" form refers to the id given to the inner Wheel node, not to the socket node
        // around it, though both use the same word. Changing the id or this reference alone would
        // break the link.
        const std::string id = std::string("#") + socket;
        wheels.push_back({{"name", socket},
                          {"children", Json::array({{{"name", "Wheel"}, {"id", socket}, {"components", Json::array({{{"type", "WheelModel"}}})}}})}});
        turning.push_back(id);
    }
    return {{"name", "TrafficCar" + std::to_string(index)},
            {"components", Json::array({{{"type", "TrafficCar"},
                                         {"length", fileNumber(car.sizeM.y)},
                                         {"width", fileNumber(car.sizeM.x)},
                                         {"height", fileNumber(car.heightM)},
                                         {"wheels", turning},
                                         {"wheelRadius", fileNumber(car.wheelRadiusM)}}})},
            {"children", Json::array({{{"name", "Model"},
                                       {"position", fileVec3({0.0f, car.centreOfMassHeightM, 0.0f})},
                                       {"components", Json::array({{{"type", "CarModel"}, {"model", model}, {"paint", paint}}})},
                                       {"children", wheels}}})}};
}

// levelPrefab comes from the same function that names the level's template file, so the two stay
// in step.
Json careerEntry(const LevelPlan& level, const std::vector<LevelCarModel>&) {
    Json cars = Json::array();
    for (const PlacedCar& c : level.cars)
        cars.push_back({{"levelCarIndex", c.templateIndex}, {"pos", placement(c.positionM, c.headingDegrees)}});
    return {{"levelName", level.name},
            {"levelBonus", level.bonus},
            {"carPosition", placement(level.start, level.startHeadingDegrees)},
            {"finishPos", placement(level.bay, level.bayHeadingDegrees)},
            {"levelPrefab", levelTemplatePath(true, level.number)},
            {"levelCars", cars},
            {"route", route(level.route)}};
}

// Has no parked cars and no finish place; the checkpoints, put at height 0, and the time take
// their place.
Json checkpointEntry(const LevelPlan& level) {
    Json points = Json::array();
    for (const glm::vec3& p : level.checkpoints) points.push_back({{"position", fileVec3({p.x, 0.0f, p.z})}});
    return {{"levelName", level.name},
            {"levelTime", fileNumber(level.levelTimeSeconds)},
            {"levelBonus", level.bonus},
            {"carPosition", placement(level.start, level.startHeadingDegrees)},
            {"cpPositions", points},
            {"levelPrefab", levelTemplatePath(false, level.number)},
            {"route", route(level.route)}};
}

// Ends the text with a newline, so the same document always gives the same bytes.
std::string documentText(const Json& document) {
    std::string out;
    write(out, document, 0);
    return out + "\n";
}

}  // namespace levelgen
