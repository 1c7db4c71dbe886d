#include "tools/levelgen/LevelPrefab.h"

#include <algorithm>
#include <cmath>

#include "game/world/WorldCodecs.h"

namespace levelgen {

namespace {

using Json = nlohmann::ordered_json;

constexpr float kZoneHeightM = 2.5f;
constexpr float kMinZoneM = 5.0f;

Json number(float v) { return game::roundedForFile(v); }
Json vec3(glm::vec3 v) { return Json::array({number(v.x), number(v.y), number(v.z)}); }

Json box(const std::string& name, glm::vec3 centre, float headingDegrees, glm::vec3 size, Json components) {
    // The object stands on the ground, so that what hangs under it (an arrow) is placed from there.
    Json trigger{{"type", "TriggerVolume"}, {"center", vec3({0.0f, size.y * 0.5f, 0.0f})}, {"size", vec3(size)}};
    components.insert(components.begin(), trigger);
    return {{"name", name},
            {"position", vec3({centre.x, 0.0f, centre.z})},
            {"rotation", vec3({0.0f, headingDegrees, 0.0f})},
            {"components", std::move(components)}};
}

Json shape(const std::string& name, glm::vec3 position, float yaw, glm::vec3 size, const char* colour, float emission) {
    Json mesh{{"type", "ShapeMesh"}, {"sizeM", vec3(size)}, {"color", colour}};
    if (emission > 0.0f) mesh["emission"] = number(emission);
    return {{"name", name}, {"position", vec3(position)}, {"rotation", vec3({0.0f, yaw, 0.0f})}, {"components", Json::array({mesh})}};
}

// A chevron above the lane pointing along it, tipped up towards the driver so that it reads from
// the car rather than as a thin line edge-on; the marker's first child is the part the arrow
// animation bobs.
Json arrow(int index, glm::vec3 at, float headingDegrees) {
    const char* colour = "#FFC928";
    constexpr float kTipUpDegrees = -55.0f;
    // Raised so that its lower end clears the road as it bobs.
    Json face{{"name", "Face"},
              {"position", vec3({0.0f, 1.0f, 0.0f})},
              {"rotation", vec3({kTipUpDegrees, 0.0f, 0.0f})},
              {"children", Json::array({shape("Shaft", {0.0f, 0.0f, -0.55f}, 0.0f, {0.5f, 0.12f, 2.1f}, colour, 0.6f),
                                        shape("HeadLeft", {-0.48f, 0.0f, 0.5f}, 40.0f, {0.48f, 0.12f, 1.6f}, colour, 0.6f),
                                        shape("HeadRight", {0.48f, 0.0f, 0.5f}, -40.0f, {0.48f, 0.12f, 1.6f}, colour, 0.6f)})}};
    Json mesh{{"name", "Arrow"}, {"position", vec3({0.0f, 0.8f, 0.0f})}, {"children", Json::array({face})}};
    Json marker = box("GuideArrow" + std::to_string(index), at, headingDegrees, {3.2f, kZoneHeightM, 2.0f},
                      Json::array({{{"type", "ArrowAnimation"}}}));
    marker["children"] = Json::array({mesh});
    return marker;
}

// A zone on a street lane between two distances from its start.
Json laneZone(const LevelWorld& world, const std::string& name, int street, float from, float to, Json components) {
    const StreetLane& s = world.streets[static_cast<std::size_t>(street)];
    const glm::vec3 centre = s.start + s.direction * ((from + to) * 0.5f);
    return box(name, centre, headingOf(s.direction), {world.laneWidthM - 0.4f, kZoneHeightM, to - from}, std::move(components));
}

}  // namespace

nlohmann::ordered_json levelPrefab(const LevelWorld& world, const LevelPlan& level, const RoutePlan& plan, const PrefabOptions& options) {
    Json children = Json::array();
    const Route& route = level.detail;
    int zone = 0;
    for (std::size_t t = 0; t < route.turns.size(); ++t) {
        const RouteTurn& turn = route.turns[t];
        const StreetLane& s = world.streets[static_cast<std::size_t>(turn.street)];
        // Only ahead of where the car starts on the first street.
        const float earliest = turn.street == plan.streets.front() && t == 0 ? plan.startAtM + 3.0f : 0.0f;
        const float junction = turn.intoCarPark ? turn.approachEndM : std::min(turn.approachEndM, s.lengthM);
        const float from = std::max(earliest, junction - kHintFarM), to = junction - kHintNearM;
        if (to - from < kMinZoneM) continue;
        const char* type = turn.turn == Turn::Left ? "MoveLeft" : turn.turn == Turn::Right ? "MoveRight" : "MoveForward";
        children.push_back(laneZone(world, std::string(type) + std::to_string(zone++), turn.street, from, to,
                                    Json::array({{{"type", type}}})));
    }
    // Guide arrows spread along the route, clear of its two ends.
    const int arrows = std::max(0, options.arrows);
    for (int a = 0; a < arrows && route.points.size() > 8; ++a) {
        const std::size_t i = route.points.size() * static_cast<std::size_t>(a + 1) / static_cast<std::size_t>(arrows + 1);
        children.push_back(arrow(a, route.points[i], headingOf(routeDirection(route.points, i))));
    }
    if (options.barrier && plan.aisle) {
        // A boom across the aisle's mouth, lifted (switched off) as the car comes near.
        const float x = plan.aisleFromLow ? plan.aisle->lotMin.x + 1.0f : plan.aisle->lotMax.x - 1.0f;
        const float width = plan.aisle->halfWidthM * 2.0f - 0.6f;
        Json barrier{{"name", "Barrier"},
                     {"id", "barrier"},
                     {"tag", "Engel"},
                     {"position", vec3({x, 0.0f, plan.aisle->z})},
                     {"components", Json::array({{{"type", "Collider"}, {"center", vec3({0.0f, 0.9f, 0.0f})}, {"size", vec3({0.3f, 1.0f, width})}}})},
                     {"children", Json::array({shape("Boom", {0.0f, 1.0f, 0.0f}, 0.0f, {0.18f, 0.18f, width}, "#D84030", 0.2f),
                                               shape("Post", {0.0f, 0.5f, width * 0.5f}, 0.0f, {0.3f, 1.0f, 0.3f}, "#505050", 0.0f)})}};
        children.push_back(barrier);
        const RouteTurn& entry = route.turns.back();
        const float to = entry.approachEndM - 4.0f, from = std::max(to - 20.0f, plan.streets.size() == 1 ? plan.startAtM + 3.0f : 0.0f);
        if (to - from >= kMinZoneM)
            children.push_back(laneZone(world, "BarrierSwitch", entry.street, from, to,
                                        Json::array({{{"type", "OnOffObject"}, {"disableObjects", Json::array({"#barrier"})},
                                                      {"enableObjects", Json::array()}}})));
    }
    return {{"name", "Level" + std::to_string(level.number)}, {"children", std::move(children)}};
}

}  // namespace levelgen
