#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/contentcheck/Problem.h"

namespace contentcheck {

// Whether a text names a content file: no spaces, a folder and a known file ending
// ("worlds/port/template.json", "pictures/coin.png").
bool looksLikeContentPath(const std::string& text);

// Every text of a scene or template document that names a content file names one that exists,
// so a path the loaders never open (a field read as plain text) cannot dangle unseen. Each
// problem names `file` and the member ("objects[2].components[0].world").
Problems checkPathStrings(const nlohmann::json& document, const std::string& file, const std::filesystem::path& contentDir);

}  // namespace contentcheck
