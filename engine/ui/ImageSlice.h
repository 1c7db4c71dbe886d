#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/UiGeometry.h"

namespace engine {

// A 9-slice: the picture's border keeps its drawn size while the middle stretches, so one
// small picture of a rounded button serves buttons of any size.
struct SliceBorder {
    // Left, bottom, right, top: how much of the picture each border takes, as a fraction of
    // the picture's width or height (texture coordinates).
    glm::vec4 fraction{0.0f};
    // The same borders' drawn size in the rectangle's units.
    glm::vec4 size{0.0f};
};

struct SlicePiece {
    Rect local;   // where it sits, in the rectangle's units
    Rect uv;      // which part of the picture it shows, v up
};

// The up to nine pieces covering `rect`. Borders wider than the rectangle shrink in proportion
// (opposite borders keep their ratio), so a small button stays round instead of turning inside
// out. Negative, non-finite or overlapping fractions are clamped; pieces of no area are left out.
std::vector<SlicePiece> slicePieces(const Rect& rect, const SliceBorder& border);

// The pieces a horizontal fill of `fillAmount` (0..1) of `rect` leaves: cut at the fill's edge,
// each cut piece showing the matching part of its picture, so a sliced bar keeps its rounded
// start and its end is cut straight. Non-finite amounts show nothing.
std::vector<SlicePiece> cutAtFill(const std::vector<SlicePiece>& pieces, const Rect& rect, float fillAmount);

}  // namespace engine
