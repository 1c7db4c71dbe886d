/*
 * Turns worlds and JSON documents into text with one list record per line. Both public functions
 * walk their top-level members in order and pass each to member, which decides between a
 * spread-out list and a single line.
 */
#include "tools/worldgen/WorldFile.h"

#include "game/world/WorldCodecs.h"

namespace worldgen {

namespace {

template <class T>
nlohmann::json list(const std::vector<T>& items) {
    nlohmann::json out = nlohmann::json::array();
    for (const T& item : items) out.push_back(engine::FieldCodec<T>::write(item));
    return out;
}

// Appends one member. Items of a filled list get a line each, with anything nested inside them
// kept on that line; an empty list or other value stays beside its key. The caller must flag the
// last member, since JSON allows no trailing comma.
void member(std::string& out, const std::string& key, const nlohmann::json& value, bool last) {
    out += "  " + nlohmann::json(key).dump() + ": ";
    if (value.is_array() && !value.empty()) {
        out += "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) out += "    " + value[i].dump() + (i + 1 < value.size() ? ",\n" : "\n");
        out += "  ]";
    } else {
        out += value.dump();
    }
    out += last ? "\n" : ",\n";
}

}  // namespace

std::string worldFileText(const game::WorldAsset& world) {
    // A vector of pairs keeps this order; a plain nlohmann::json object would sort the members by
    // key.
    std::vector<std::pair<std::string, nlohmann::json>> members{
        {"type", "World"},
        {"name", world.name},
        {"lanes", world.lanes},
        {"ground", engine::FieldCodec<game::GroundRect>::write(world.ground)},
        {"groundColour", game::colourForFile(world.groundColour)},
        {"spawns", list(world.spawns)},
        {"roadAreas", list(world.roadAreas)},
        {"water", list(world.water)},
        {"roads", list(world.roads)},
        {"markings", list(world.markings)},
        {"slabs", list(world.slabs)},
        {"buildings", list(world.buildings)},
        {"lights", list(world.lights)},
        {"props", list(world.props)},
    };
    std::string out = "{\n";
    for (std::size_t i = 0; i < members.size(); ++i) member(out, members[i].first, members[i].second, i + 1 == members.size());
    return out + "}\n";
}

std::string documentText(const nlohmann::json& document) {
    std::string out = "{\n";
    std::size_t i = 0;
    // Members come out in the document's own iteration order, which is sorted by key.
    for (auto it = document.begin(); it != document.end(); ++it, ++i) member(out, it.key(), *it, i + 1 == document.size());
    return out + "}\n";
}

}  // namespace worldgen
