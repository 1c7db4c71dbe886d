#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

// Reads a JSON data file; // and /* */ comments are allowed. Files above `maxBytes` are refused.
// nullopt with a message ("content/x.json: not JSON: ...") when missing or damaged.
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, std::string& error,
                                           std::size_t maxBytes = 64u << 20);

}  // namespace engine
