#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// An advert placement. Its name is also the host method that shows it.
enum class ADName : std::int32_t {
    None = 0,             // a request for it does nothing
    GetCoinsVideo = 1,    // the store's free-coins video; its callback grants the coins
    AutoAD45 = 2,         // the automatic advert while driving
    ButtonOnClickAD = 3,  // scene buttons
    GameCompleteAD = 4,   // level ends
};

inline constexpr ADName kPlacements[] = {ADName::GetCoinsVideo, ADName::AutoAD45, ADName::ButtonOnClickAD,
                                         ADName::GameCompleteAD};

// "GameCompleteAD" and so on; "None" for a value outside the enumeration.
std::string_view NameOf(ADName adName);
// The placement of that name; None for any other text, "None" included.
ADName PlacementNamed(std::string_view name);

}  // namespace game
