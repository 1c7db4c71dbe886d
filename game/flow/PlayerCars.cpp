/*
 * Builds one car's template by laying the shared fittings over the catalogue entry. The car's JSON
 * is copied into a new template first, so neither source changes and repeated calls start from the
 * same data. Components merge by type with the car's own winning, while children are simply
 * appended.
 */
#include "game/flow/PlayerCars.h"

#include <set>

#include "engine/core/TypeRegistry.h"

namespace game {

void PlayerCars::Register(engine::TypeRegistry& types) {
    types.asset<PlayerCars>("PlayerCars").field("cars", &PlayerCars::cars).field("fittings", &PlayerCars::fittings);
}

std::shared_ptr<engine::Template> PlayerCars::carTemplate(int index, const std::string& name) const {
    if (index < 0 || index >= static_cast<int>(cars.size()) || !cars[index]) return nullptr;
    const engine::Template& car = *cars[index];
    auto merged = std::make_shared<engine::Template>();
    merged->path = car.path;
    // A root that is not an object is replaced by an empty one, because the string-key lookups
    // below throw on an array or a scalar.
    merged->root = car.root.is_object() ? car.root : nlohmann::json::object();
    merged->root["name"] = name;
    if (!fittings || !fittings->root.is_object()) return merged;

    nlohmann::json& components = merged->root["components"];
    if (!components.is_array()) components = nlohmann::json::array();
    std::set<std::string> present;
    // Seeding the set with the car's own types makes the insert below refuse matching fittings: a
    // car with A and B plus fittings B and C ends up with A, B, C.
    for (const auto& c : components) {
        if (c.is_object() && c.contains("type") && c["type"].is_string()) present.insert(c["type"].get<std::string>());
    }
    if (auto it = fittings->root.find("components"); it != fittings->root.end() && it->is_array()) {
        for (const auto& c : *it) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            if (present.insert(c["type"].get<std::string>()).second) components.push_back(c);
        }
    }
    nlohmann::json& children = merged->root["children"];
    if (!children.is_array()) children = nlohmann::json::array();
    if (auto it = fittings->root.find("children"); it != fittings->root.end() && it->is_array()) {
        for (const auto& c : *it) children.push_back(c);
    }
    return merged;
}

}  // namespace game
