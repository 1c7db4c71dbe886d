/*
 * Maps placements to their host method names and back. The reverse lookup goes through NameOf, so
 * each spelling stands in one switch, and a placement left out of kPlacements cannot be found by
 * name.
 */
#include "game/ads/ADName.h"

namespace game {

std::string_view NameOf(ADName adName) {
    switch (adName) {
        case ADName::GetCoinsVideo: return "GetCoinsVideo";
        case ADName::AutoAD45: return "AutoAD45";
        case ADName::ButtonOnClickAD: return "ButtonOnClickAD";
        case ADName::GameCompleteAD: return "GameCompleteAD";
        case ADName::None: break;
    }
    return "None";
}

ADName PlacementNamed(std::string_view name) {
    for (ADName placement : kPlacements) {
        if (NameOf(placement) == name) return placement;
    }
    return ADName::None;
}

}  // namespace game
