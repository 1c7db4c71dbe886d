/*
 * Serves clips from one map keyed by name. get() answers from the map when it can; otherwise it
 * checks the name, picks a path, has loadClipFile() read and decode it, and stores the outcome,
 * null or not. add() writes to the same map, so its clips are found before the folder is looked
 * at.
 */
#include "engine/audio/ClipLibrary.h"

#include <filesystem>

namespace engine {

ClipLibrary::ClipLibrary(std::string folder, ClipLimits limits) : folder_(std::move(folder)), limits_(limits) {}

bool ClipLibrary::isSafeName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

ClipPtr ClipLibrary::get(std::string_view name, Log& log) {
    const std::string key(name);
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    if (!isSafeName(name)) {
        log.warning("audio: refused clip name \"" + key + "\"");
        clips_.emplace(key, nullptr);
        return nullptr;
    }
    std::error_code ec;
    std::string path = folder_ + "/" + key + ".wav";
    if (!std::filesystem::exists(path, ec)) path = folder_ + "/" + key + ".ogg";
    ClipResult result = loadClipFile(path, name, limits_);
    if (!result.clip) log.warning("audio: clip \"" + key + "\" not loaded: " + result.error);
    clips_.emplace(key, result.clip);
    return result.clip;
}

void ClipLibrary::add(ClipPtr clip) {
    // The name is read before the assignment empties the pointer. An existing entry, a remembered
    // failure included, is replaced.
    if (clip) clips_[clip->name] = std::move(clip);
}

}  // namespace engine
