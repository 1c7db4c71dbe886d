#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/JsonReader.h"
#include "engine/core/Result.h"

namespace engine {

// Reads a JSON data file through parseJson; // and /* */ comments are allowed with the content
// limits. A file above the limits' size is refused before it is read. The error says why in
// one line: "content/x.json: cannot read the file (...)", "content/x.json:12:7: syntax error ...".
Result<nlohmann::json> readJsonFile(const std::filesystem::path& file, const JsonLimits& limits = JsonLimits::content());

}  // namespace engine
