#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "game/world/WorldAsset.h"

namespace worldgen {

// The world as its file: members in a fixed order, one record a line, so a change to the
// generator shows as a readable diff and the same world always gives the same bytes.
std::string worldFileText(const game::WorldAsset& world);
// Any JSON document in the same one-record-a-line layout (lists of a top-level object).
std::string documentText(const nlohmann::json& document);

}  // namespace worldgen
