#pragma once

#include <string>
#include <string_view>

#ifndef PARKLINE_SAVE_PASSWORD
#error "PARKLINE_SAVE_PASSWORD comes from the build (game/CMakeLists.txt)"
#endif

namespace game {

// The game's shared names: collider tags, save identifiers and the save password.
struct Constants {
    // The two identifiers are used exactly as written; they are never decoded.
    static constexpr std::string_view gameDataFile = "Z2FtZSBkYXRh";
    static constexpr std::string_view carDataFile = "Y2Fy";
    static constexpr std::string_view playerTag = "Player";
    static constexpr std::string_view trafficCarTag = "TrafficCar";
    static constexpr std::string_view obstacleTag = "Engel";
    static constexpr std::string_view encodePassword = PARKLINE_SAVE_PASSWORD;

    // carDataFile followed by the index in plain decimal: car 10 is "Y2Fy10".
    static std::string carDataFileOf(int carIndex);
};

}  // namespace game
