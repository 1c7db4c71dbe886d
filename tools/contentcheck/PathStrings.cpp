/*
 * Walks a JSON document down to a fixed depth and reports strings that look like content paths but
 * have no regular file behind them. looksLikeContentPath judges by the text alone, without
 * touching the disk; checkPathStrings recurses through arrays and objects, builds each member's
 * address on the way down, and asks the file system only about strings that pass.
 */
#include "tools/contentcheck/PathStrings.h"

#include <array>
#include <functional>

namespace contentcheck {

bool looksLikeContentPath(const std::string& text) {
    static constexpr std::array<const char*, 10> kEndings{".json", ".wav", ".ogg", ".png", ".jpg", ".jpeg", ".csv",
                                                          ".ttf", ".otf", ".ttc"};
    if (text.empty() || text.size() > 260 || text.find('/') == std::string::npos) return false;
    if (text.find_first_of(" \t\n\"") != std::string::npos) return false;
    // A web address (the menu's online documents) is fetched, never read from the content.
    if (text.find("://") != std::string::npos) return false;
    for (const char* ending : kEndings) {
        const std::string e(ending);
        // The size test keeps the subtraction from wrapping below zero. Case counts: "a/b.png"
        // passes, "a/b.PNG" does not.
        if (text.size() > e.size() && text.compare(text.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
}

Problems checkPathStrings(const nlohmann::json& document, const std::string& file, const std::filesystem::path& contentDir) {
    Problems out;
    std::function<void(const nlohmann::json&, const std::string&, int)> walk = [&](const nlohmann::json& j,
                                                                                  const std::string& at, int depth) {
        if (depth > 64) return;
        if (j.is_string()) {
            const std::string text = j.get<std::string>();
            if (!looksLikeContentPath(text)) return;
            const std::filesystem::path p(text);
            std::error_code ignored;
            // With the error_code overload a failed lookup does not throw; it counts as a missing
            // file.
            if (!std::filesystem::is_regular_file(p.is_absolute() ? p : contentDir / p, ignored))
                out.push_back({file, at + ": no file " + text});
        } else if (j.is_array()) {
            for (std::size_t i = 0; i < j.size(); ++i) walk(j[i], at + "[" + std::to_string(i) + "]", depth + 1);
        } else if (j.is_object()) {
            // The root's address is empty, so its members get no leading dot: "objects",
            // "objects[2]", then "objects[2].world".
            for (auto it = j.begin(); it != j.end(); ++it) walk(*it, at.empty() ? it.key() : at + "." + it.key(), depth + 1);
        }
    };
    walk(document, "", 0);
    return out;
}

}  // namespace contentcheck
