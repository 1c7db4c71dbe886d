#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "tools/levelgen/LevelWorld.h"

namespace levelgen {

// The way through the street graph: streets[i] leads into streets[i + 1] by moves[i]. It ends
// either in a bay on the last street, `endAtM` from its start, or, with an aisle, by turning
// off the last street into that car-park aisle and stopping `bayIntoAisleM` into it.
struct RoutePlan {
    std::vector<int> streets;
    std::vector<Move> moves;
    float startAtM = 6.0f;
    float endAtM = 30.0f;
    const Aisle* aisle = nullptr;
    bool aisleFromLow = true;  // entering at the aisle's low-x end, driving towards +x
    float bayIntoAisleM = 14.0f;
};

// A turn of the route and where its approach ends on the street that leads to it: the turn
// hints and the guide zones are laid out before it.
struct RouteTurn {
    Turn turn = Turn::Straight;
    int street = -1;
    float approachEndM = 0.0f;  // along that street: where the car starts to turn
    bool lit = false;
    bool intoCarPark = false;
};

struct Route {
    std::vector<glm::vec3> points;  // evenly spaced, 2-4 m apart, from the start to the end
    glm::vec3 end{0.0f};
    glm::vec3 endDirection{0.0f, 0.0f, 1.0f};
    glm::vec3 startDirection{0.0f, 0.0f, 1.0f};
    float lengthM = 0.0f;
    std::vector<RouteTurn> turns;  // one per junction and car-park entry, in order
    int lights = 0;
    int turnCount = 0;
    bool valid = false;
};

// Radii the car can drive: the lane network's own links are drawn for cars on rails and are
// tighter, so turns follow arcs of their own inside the junction. A right turn keeps close to
// the centre line so that its arc clears the kerb corner.
inline constexpr float kLeftTurnExtraM = 1.0f;
inline constexpr float kRightTurnRadiusM = 6.2f;
inline constexpr float kCarParkTurnRadiusM = 7.0f;
inline constexpr float kRouteSpacingM = 3.0f;

Route buildRoute(const LevelWorld& world, const RoutePlan& plan);

// Heading of the points' travel at `index` (from it to the next).
glm::vec3 routeDirection(const std::vector<glm::vec3>& points, std::size_t index);

}  // namespace levelgen
