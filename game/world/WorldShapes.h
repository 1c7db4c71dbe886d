#pragma once

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/MeshData.h"

// Low-poly pieces the world builder assembles. Each adds flat-shaded faces to a mesh inside a
// frame (a placed object's transform: position and heading), so a prop is written once in its
// own coordinates and reused wherever the data puts it.
namespace game::shapes {

glm::vec4 rgba(const engine::Color& c);
// The colour a little darker or lighter (factor < 1 darkens), alpha kept.
glm::vec4 shade(const glm::vec4& c, float factor);

// Position plus a turn about the vertical axis, in degrees (0 faces +Z).
glm::mat4 frame(glm::vec3 positionM, float headingDegrees, float scale = 1.0f);

// Adds `part` placed by `at` (a turn, a move and an even scale: no mirroring). Grows the
// mesh geometrically, so a city of many small parts is built in linear time.
void appendPart(engine::MeshData& mesh, const engine::MeshData& part, const glm::mat4& at);

// A quad from four corners, counter-clockwise seen from its front.
void quad(engine::MeshData& mesh, const glm::mat4& at, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
          const glm::vec4& colour);
void box(engine::MeshData& mesh, const glm::mat4& at, glm::vec3 centreM, glm::vec3 sizeM, const glm::vec4& colour);
// An upward-facing quad at height y.
void flat(engine::MeshData& mesh, const glm::mat4& at, glm::vec2 centreM, glm::vec2 sizeM, float y,
          const glm::vec4& colour);
// A cylinder standing on its base centre.
void post(engine::MeshData& mesh, const glm::mat4& at, glm::vec3 baseM, float radiusM, float heightM, int segments,
          const glm::vec4& colour);
// A cone standing on its base centre.
void cone(engine::MeshData& mesh, const glm::mat4& at, glm::vec3 baseM, float radiusM, float heightM, int segments,
          const glm::vec4& colour);
// A faceted ball (a tree crown, a bush); `squash` scales its height.
void ball(engine::MeshData& mesh, const glm::mat4& at, glm::vec3 centreM, float radiusM, float squash,
          const glm::vec4& colour);
// A roof ridge along local Z over a `sizeM.x` by `sizeM.y` footprint whose eaves are at baseY.
void gable(engine::MeshData& mesh, const glm::mat4& at, glm::vec2 centreM, glm::vec2 sizeM, float baseY, float riseM,
           const glm::vec4& roof, const glm::vec4& wall);
// A disc facing +Z (lamps), `thicknessM` deep from z.
void disc(engine::MeshData& mesh, const glm::mat4& at, glm::vec3 centreM, float radiusM, float thicknessM,
          const glm::vec4& colour);

}  // namespace game::shapes
