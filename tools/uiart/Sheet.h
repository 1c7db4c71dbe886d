#pragma once

#include <vector>

#include "engine/io/Image.h"

namespace uiart {

// All pictures side by side for a look at the set: each in a 144-pixel cell, shrunk to fit,
// over a light top half and a dark bottom half so white and dark pictures both show.
engine::Image contactSheet(const std::vector<engine::Image>& pictures, int columns);

}  // namespace uiart
