#pragma once

#include <vector>

#include "engine/ui/UiDrawList.h"

namespace engine {

enum class FillMethod {
    None,        // the whole picture
    Horizontal,  // from the left edge, fillAmount of the width
    Radial360,   // a sweep from twelve o'clock, clockwise, fillAmount of a full turn
};

// The pieces of a rectangle that a fill leaves visible, as quads in normalised rectangle
// coordinates (0,0 bottom-left, 1,1 top-right), corners clockwise. Empty when nothing shows.
// The sweep of a radial fill is measured in these normalised coordinates, so a quarter fill
// ends exactly at the middle of the right edge whatever the rectangle's shape.
std::vector<std::array<glm::vec2, 4>> fillPieces(FillMethod method, float fillAmount);

}  // namespace engine
