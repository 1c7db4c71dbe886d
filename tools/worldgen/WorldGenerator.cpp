/*
 * Runs each world's builder in turn and collects the resulting files in memory, leaving the
 * writing to the caller.
 */
#include "tools/worldgen/WorldGenerator.h"

#include "tools/worldgen/WorldFile.h"
#include "tools/worldgen/Worlds.h"

namespace worldgen {

std::vector<std::string> worldNames() { return {"downtown", "suburb", "port", "drift", "free"}; }

std::vector<GeneratedFile> generateWorlds() {
    std::vector<GeneratedFile> files;
    // Keep this list in step with worldNames, which repeats the same worlds by hand.
    for (World (*make)() : {downtownWorld, suburbWorld, portWorld, driftWorld, freeWorld}) {
        World world = make();
        const std::string folder = "worlds/" + world.asset.name + "/";
        // Must be set before worldFileText runs, because the path is part of world.json. Without
        // lanes, neither the path nor the file is produced.
        if (!world.lanes.is_null()) world.asset.lanes = folder + "lanes.json";
        files.push_back({folder + "world.json", worldFileText(world.asset)});
        if (!world.lanes.is_null()) files.push_back({folder + "lanes.json", documentText(world.lanes)});
        nlohmann::json builder{{"type", "WorldBuilder"}, {"world", folder + "world.json"}};
        nlohmann::json object{{"name", "World"}, {"components", nlohmann::json::array({builder})}};
        files.push_back({folder + "template.json", object.dump(2) + "\n"});
    }
    return files;
}

}  // namespace worldgen
