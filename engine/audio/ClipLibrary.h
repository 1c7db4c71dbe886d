#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

// Clips by name from one folder: "click" is <folder>/click.wav, or click.ogg when there is
// no WAV. Each clip is decoded once and shared; a name that failed is remembered so a
// missing sound warns once, not every frame.
class ClipLibrary {
public:
    explicit ClipLibrary(std::string folder, ClipLimits limits = {});

    // Null (after one warning) when the clip is missing, damaged, or the name could leave
    // the folder (anything but letters, digits, '_', '-' and '.', or a leading '.').
    ClipPtr get(std::string_view name, Log& log);
    // For clips made in code (tests, generated tones).
    void add(ClipPtr clip);
    void clear() { clips_.clear(); }

    static bool isSafeName(std::string_view name);

private:
    std::string folder_;
    ClipLimits limits_;
    std::unordered_map<std::string, ClipPtr> clips_;  // null entries: known failures
};

}  // namespace engine
