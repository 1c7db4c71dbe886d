#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace game {

// The link document: one JSON object whose string members "facebook", "youtube", "instagram"
// and "privacyPolicy" are all optional. Other members are ignored, and a member of another
// type counts as missing.
struct Links {
    std::optional<std::string> facebook;
    std::optional<std::string> youtube;
    std::optional<std::string> instagram;
    std::optional<std::string> privacyPolicy;

    // The document, or why the body is none (not JSON, not an object, too deep).
    static engine::Result<Links> Read(std::string_view body);
};

}  // namespace game
