#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/Result.h"

namespace game {

// A downloaded document read as one JSON object, or why not: not JSON (damaged, cut short, not
// UTF-8), not an object, or nested deeper than any document of ours. Never throws. The size of
// the body is the download's own cap.
engine::Result<nlohmann::json> ReadDownloadedObject(std::string_view body);

// The member `name` of `document` when it is a string; nullptr when it is missing or of another
// type (a wrong type counts as missing, so a damaged member never fails the whole document).
const std::string* StringMember(const nlohmann::json& document, const char* name);
// The member when it is a boolean; `fallback` otherwise.
bool BoolMember(const nlohmann::json& document, const char* name, bool fallback = false);

}  // namespace game
