#pragma once

#include <string>

namespace engine {
class Runtime;
}

namespace game {

// How the level now being driven stands, as the rules decided it: still running, or ended in
// success or failure with the reason a player would be shown ("crash", "red light",
// "off road", "time up").
struct LevelOutcome {
    bool ended = false;
    bool success = false;
    std::string reason;
};

LevelOutcome readLevelOutcome(const engine::Runtime& runtime);

}  // namespace game
