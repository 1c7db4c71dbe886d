#pragma once

#include <string>
#include <vector>

namespace worldgen {

// One generated file: its path under the content folder and its exact bytes.
struct GeneratedFile {
    std::string path;
    std::string text;
};

// Every world: per world "worlds/<name>/world.json" (the World asset), "lanes.json" (the
// traffic's LaneNetwork asset) and "template.json" (an object with a WorldBuilder, for the
// driving scene's world lists). The same bytes on every run and every machine.
std::vector<GeneratedFile> generateWorlds();

// The names in the order the driving scene lists them: the career and checkpoint worlds
// first (levels cycle through them), then the drift and free-roam worlds.
std::vector<std::string> worldNames();

}  // namespace worldgen
