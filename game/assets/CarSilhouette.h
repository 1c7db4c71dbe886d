#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "game/assets/CarShape.h"

namespace game::detail {

// The stations of a car's side view, shared by the generators of its parts.
struct CarSilhouette {
    float frontZ = 0.0f, tailZ = 0.0f;
    float windscreenZ = 0.0f;  // bonnet's back end, where the windscreen starts
    float roofFrontZ = 0.0f, roofRearZ = 0.0f;
    float deckZ = 0.0f;  // where the rear window meets the waist
    float noseRoundM = 0.0f, tailRoundM = 0.0f;
    float halfWidthM = 0.0f;
    float cabinBaseHalfWidthM = 0.0f, cabinTopHalfWidthM = 0.0f;
    float archRadiusM = 0.0f;
    std::vector<glm::vec2> lower;      // (z, y), counter-clockwise
    std::vector<int> lowerDarkEdges;   // underside and arch edges
    int lowerCabinEdge = -1;           // the waist line under the windows
    std::vector<glm::vec2> cabin;      // (z, y), counter-clockwise; empty for an open top

    // Height of the top of the lower body at z (bonnet, waist or deck).
    float topAt(float z) const;
    float cabinHalfWidthAt(float y, const CarShape& shape) const;
};

CarSilhouette silhouette(const CarShape& shape);

}  // namespace game::detail
