#pragma once

#include <vector>

#include "engine/ui/UiGeometry.h"

namespace engine {

enum class FocusMove { Up, Down, Left, Right, Next, Previous };

// Where the focus goes from `current` among widgets at these screen rectangles (pixels, y up),
// given in the order the player reads the screen tree. Arrows go to the nearest widget that
// lies that way, preferring one in line with the current widget (its side spans overlap), else
// one within 45 degrees of the way; with none the focus stays. Next and Previous step through the order and wrap around.
// Returns an index into `rects`, or -1 when there is nothing to go to.
int moveFocus(const std::vector<Rect>& rects, int current, FocusMove move);

}  // namespace engine
