#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/levelgen/LevelFiles.h"

namespace levelgen {

inline constexpr int kCareerLevels = 55;
inline constexpr int kCheckpointLevels = 20;

// The worlds levels cycle through, in the driving scene's `maps` order.
const std::vector<std::string>& levelWorldNames();
// The car models the parked-car templates are made from.
const std::vector<int>& levelCarModels();
// The car models traffic drives.
const std::vector<int>& trafficCarModels();

// Every level file from the committed worlds under `contentDir`: the level templates, the
// parked-car templates, assets/LevelData.json and assets/CheckpointData.json. The same bytes
// on every run. `problems` names each level no route could be found for (its file is left out).
std::vector<LevelFile> generateLevels(const std::filesystem::path& contentDir, std::vector<std::string>& problems);

}  // namespace levelgen
