#pragma once

#include <string>

namespace game {

// How the level now being driven stands, as the rules decided it: still running, or ended in
// success or failure with the reason in a driver's words ("crash", "red light", "off road",
// "time up").
struct LevelEnd {
    bool ended = false;
    bool success = false;
    std::string reason;
};

LevelEnd readLevelEnd();

// The rules' failure text key in a driver's words; an unknown key is passed on as it is.
std::string reasonOfKey(const std::string& reasonKey);

}  // namespace game
