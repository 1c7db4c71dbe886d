#pragma once

#include "engine/render/MeshData.h"
#include "game/assets/RimShape.h"

namespace game {

struct WheelSize {
    float radiusM = 0.31f;
    float widthM = 0.2f;
};

// A tyre with its rim, colours in the vertex colours. The axle is the X axis through the
// origin and the rim's face looks along +X: a right-hand wheel as it is; a left-hand wheel is
// the same mesh turned half round about Y. Expects a rim that went through sanitizeRim.
engine::MeshData generateWheel(const RimShape& rim, const WheelSize& size);

// The same wheel as seen from kFarWheelFromM and more, where it is a few pixels across: the
// tyre's outline with fewer facets and no bevels, the rim its bright lip round one disc of its
// spokes' and well's blended tone, for under a third of the triangles.
inline constexpr float kFarWheelFromM = 70.0f;
engine::MeshData generateFarWheel(const RimShape& rim, const WheelSize& size);

}  // namespace game
