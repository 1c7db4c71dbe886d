#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Result.h"

namespace engine {

// Reads a JSON data file; // and /* */ comments are allowed. Files above `maxBytes` are refused.
// The error says why when the file is missing or damaged ("content/x.json: not JSON: ...").
Result<nlohmann::json> readJsonFile(const std::filesystem::path& file, std::size_t maxBytes = 64u << 20);

}  // namespace engine
