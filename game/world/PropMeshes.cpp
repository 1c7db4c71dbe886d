/*
 * Builds props, parked cars, traffic lights and buildings from boxes, posts, balls and other
 * simple shapes. Shapes are given in a local frame in metres, with the ground at y = 0, and a
 * matrix places them in the world. Everything is appended to the caller's meshes, so many objects
 * can share one; lit lamp panels go to a separate glow mesh and the edges of window bands to a
 * detail mesh. Cars are first built at the origin in a mesh of their own, then placed in one go.
 */
#include "game/world/PropMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "game/world/WorldShapes.h"

namespace game {

namespace {

using namespace shapes;

const glm::vec4 kBark{0.36f, 0.25f, 0.16f, 1.0f};
const glm::vec4 kSteel{0.42f, 0.44f, 0.47f, 1.0f};
const glm::vec4 kDarkSteel{0.16f, 0.17f, 0.19f, 1.0f};
const glm::vec4 kTyre{0.08f, 0.08f, 0.09f, 1.0f};
const glm::vec4 kGlass{0.18f, 0.24f, 0.3f, 1.0f};
const glm::vec4 kLampLight{1.0f, 0.93f, 0.7f, 1.0f};

// A default-constructed colour means "not set", so a prop given exactly that colour also gets the
// fallback.
glm::vec4 propColour(const Prop& p, glm::vec4 fallback) {
    return p.colour == engine::Color{} ? fallback : rgba(p.colour);
}

// The trunk is 2.4 high and the lower ball reaches below that, so its top is hidden in the leaves.
// The second ball sits higher and off centre, a little lighter, to break the round outline.
void tree(engine::MeshData& m, const glm::mat4& at, const Prop& p) {
    const glm::vec4 leaves = propColour(p, {0.3f, 0.55f, 0.22f, 1.0f});
    post(m, at, {0, 0, 0}, 0.2f, 2.4f, 6, kBark);
    ball(m, at, {0, 3.4f, 0}, 1.9f, 0.85f, leaves);
    ball(m, at, {0.6f, 4.4f, 0.3f}, 1.2f, 0.9f, shade(leaves, 1.1f));
}

void pine(engine::MeshData& m, const glm::mat4& at, const Prop& p) {
    const glm::vec4 needles = propColour(p, {0.16f, 0.4f, 0.24f, 1.0f});
    post(m, at, {0, 0, 0}, 0.18f, 1.6f, 6, kBark);
    // The cones overlap: they start at 1.2, 2.6 and 3.9 and end at 4.0, 5.0 and 5.9, so each upper
    // one starts below the tip of the one beneath. The trunk, 1.6 high, ends inside the lowest.
    // Moving one cone may open a gap.
    cone(m, at, {0, 1.2f, 0}, 1.8f, 2.8f, 7, needles);
    cone(m, at, {0, 2.6f, 0}, 1.4f, 2.4f, 7, shade(needles, 1.08f));
    cone(m, at, {0, 3.9f, 0}, 0.9f, 2.0f, 7, shade(needles, 1.16f));
}

// Forward (+Z) is the arm, reaching out over the road.
void lamp(engine::MeshData& m, engine::MeshData& glow, const glm::mat4& at) {
    post(m, at, {0, 0, 0}, 0.09f, 6.5f, 6, kDarkSteel);
    box(m, at, {0, 6.45f, 0.8f}, {0.08f, 0.08f, 1.6f}, kDarkSteel);
    box(m, at, {0, 6.45f, 1.7f}, {0.36f, 0.16f, 0.7f}, kDarkSteel);
    // The housing's underside is at 6.37 and this panel spans 6.345 to 6.375, so it shows below
    // the housing while its top stays inside and leaves no gap.
    box(glow, at, {0, 6.36f, 1.7f}, {0.28f, 0.03f, 0.6f}, kLampLight);
}

// The faces of `shape` that face along `direction` (its normal within 60 degrees of it).
engine::MeshData facesAlong(const engine::MeshData& shape, glm::vec3 direction) {
    engine::MeshData out;
    for (std::size_t t = 0; t + 2 < shape.indices.size(); t += 3) {
        // Judges a triangle by its first corner, which suits flat-sided shapes whose three corners
        // share a normal. `direction` must have unit length for 0.5 to mean 60 degrees.
        if (glm::dot(shape.vertices[shape.indices[t]].normal, direction) <= 0.5f) continue;
        for (std::size_t k = 0; k < 3; ++k) {
            // The index is the vertex count before the push, so these two lines must keep their
            // order. Corners are not shared between triangles in the result.
            out.indices.push_back(static_cast<std::uint32_t>(out.vertices.size()));
            out.vertices.push_back(shape.vertices[shape.indices[t + k]]);
        }
    }
    return out;
}

// A box without its bottom: a parked car's boxes seen from afar, always from above.
void boxFromAbove(engine::MeshData& m, glm::vec3 centreM, glm::vec3 sizeM, const glm::vec4& colour) {
    const engine::MeshData whole = engine::mesh::box({.sizeM = sizeM, .centreM = centreM, .colour = colour});
    // Down is the one direction left out, so five of the six faces are kept.
    for (glm::vec3 side : {glm::vec3(0, 1, 0), glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)})
        appendPart(m, facesAlong(whole, side), glm::mat4(1.0f));
}

// Has the same signature as boxFromAbove, so parkedCarLook can choose between them with one
// function pointer.
void wholeBox(engine::MeshData& m, glm::vec3 centreM, glm::vec3 sizeM, const glm::vec4& colour) {
    box(m, glm::mat4(1.0f), centreM, sizeM, colour);
}

void parkedCarLook(engine::MeshData& m, const glm::vec4& paint, bool far) {
    void (*const part)(engine::MeshData&, glm::vec3, glm::vec3, const glm::vec4&) = far ? boxFromAbove : wholeBox;
    // The three parts stack without gaps: the body spans 0.31 to 0.93, the glass 0.93 to 1.43 and
    // the roof 1.42 to 1.48. A change to one height has to be carried into the next.
    part(m, {0, 0.62f, 0}, {1.78f, 0.62f, 4.2f}, paint);
    part(m, {0, 1.18f, -0.25f}, {1.6f, 0.5f, 2.1f}, kGlass);
    part(m, {0, 1.45f, -0.25f}, {1.5f, 0.06f, 1.9f}, paint);
    for (float x : {-0.8f, 0.8f}) {
        for (float z : {-1.35f, 1.35f}) {
            // The centre height equals the radius, which puts the wheels on the ground. They reach
            // x = 0.92 while the body ends at 0.89, so the tyres show at the sides.
            appendPart(m, engine::mesh::cylinder({.radiusM = 0.33f, .lengthM = 0.24f, .segments = far ? 6 : 8,
                                                  .axis = engine::mesh::Axis::X, .centreM = {x, 0.33f, z},
                                                  .sideColour = kTyre, .capColour = kSteel}),
                       glm::mat4(1.0f));
        }
    }
    // Head and tail lights stand 2 cm out of the body; from afar only their faces show.
    const struct { glm::vec3 centre, size; glm::vec4 colour; } lights[4] = {
        {{-0.6f, 0.7f, 2.11f}, {0.35f, 0.14f, 0.04f}, {0.95f, 0.95f, 0.85f, 1.0f}},
        {{0.6f, 0.7f, 2.11f}, {0.35f, 0.14f, 0.04f}, {0.95f, 0.95f, 0.85f, 1.0f}},
        {{-0.6f, 0.75f, -2.11f}, {0.35f, 0.12f, 0.04f}, {0.7f, 0.08f, 0.06f, 1.0f}},
        {{0.6f, 0.75f, -2.11f}, {0.35f, 0.12f, 0.04f}, {0.7f, 0.08f, 0.06f, 1.0f}}};
    for (const auto& light : lights) {
        if (!far) {
            box(m, glm::mat4(1.0f), light.centre, light.size, light.colour);
            continue;
        }
        const engine::MeshData whole = engine::mesh::box({.sizeM = light.size, .centreM = light.centre, .colour = light.colour});
        // The sign of z picks the outward face: +z for the headlights at 2.11, -z for the tail
        // lights at -2.11. The other five faces are dropped.
        appendPart(m, facesAlong(whole, {0.0f, 0.0f, light.centre.z > 0.0f ? 1.0f : -1.0f}), glm::mat4(1.0f));
    }
}

void parkedCar(engine::MeshData& m, const glm::mat4& at, const Prop& p) {
    engine::MeshData look;
    // Props get the near look; the far one is reached through appendParkedCar.
    parkedCarLook(look, parkedCarPaint(p), false);
    appendPart(m, look, at);
}

void container(engine::MeshData& m, const glm::mat4& at, const Prop& p) {
    const glm::vec4 paint = propColour(p, {0.2f, 0.4f, 0.7f, 1.0f});
    // The centre is half of 2.59 up, so the container stands on the ground.
    box(m, at, {0, 1.295f, 0}, {2.44f, 2.59f, 6.06f}, paint);
    // Ribs along the sides catch the light the way corrugated steel does.
    for (int i = 0; i < 5; ++i) {
        const float z = -2.4f + 1.2f * float(i);
        // A rib is one box right through the container, showing on both sides: at 2.5 wide against
        // 2.44 it stands out 3 cm on each. It is lower than the body, so nothing shows on top. The
        // five centres run from z = -2.4 to 2.4.
        box(m, at, {0, 1.295f, z}, {2.5f, 2.4f, 0.3f}, shade(paint, 0.85f));
    }
}

void crane(engine::MeshData& m, const glm::mat4& at, const Prop& p) {
    const glm::vec4 paint = propColour(p, {0.9f, 0.65f, 0.1f, 1.0f});
    for (float x : {-6.0f, 6.0f})
        for (float z : {-5.0f, 5.0f}) box(m, at, {x, 12.0f, z}, {1.0f, 24.0f, 1.0f}, paint);
    // Spans 23.7 to 25.3 and so takes in the tops of the legs, which end at 24.
    box(m, at, {0, 24.5f, 0}, {13.0f, 1.6f, 12.0f}, paint);
    // Centred 8 m forward, the boom runs from z = -14 to z = 30 and overhangs the legs, which
    // stand at z = -5 and 5, mostly on the +z side.
    box(m, at, {0, 26.5f, 8.0f}, {2.0f, 2.0f, 44.0f}, paint);
    box(m, at, {0, 27.0f, -4.0f}, {4.0f, 3.0f, 4.0f}, {0.85f, 0.85f, 0.8f, 1.0f});
    for (float x : {-6.0f, 6.0f}) box(m, at, {x, 2.0f, 0}, {1.4f, 1.0f, 11.0f}, shade(paint, 0.7f));
}

void barrier(engine::MeshData& m, const glm::mat4& at, const Prop& p) {
    const glm::vec4 paint = propColour(p, {0.85f, 0.85f, 0.82f, 1.0f});
    box(m, at, {0, 0.2f, 0}, {0.6f, 0.4f, 2.0f}, paint);
    box(m, at, {0, 0.6f, 0}, {0.3f, 0.4f, 2.0f}, paint);
    // The red patches are 0.32 wide on a 0.3 wall, 1 cm proud on each side; at equal width the
    // surfaces would coincide and flicker.
    box(m, at, {0, 0.5f, -0.5f}, {0.32f, 0.2f, 0.5f}, {0.8f, 0.12f, 0.1f, 1.0f});
    box(m, at, {0, 0.5f, 0.5f}, {0.32f, 0.2f, 0.5f}, {0.8f, 0.12f, 0.1f, 1.0f});
}

void bench(engine::MeshData& m, const glm::mat4& at) {
    const glm::vec4 wood{0.55f, 0.38f, 0.22f, 1.0f};
    box(m, at, {0, 0.45f, 0}, {1.8f, 0.08f, 0.5f}, wood);
    box(m, at, {0, 0.8f, -0.22f}, {1.8f, 0.4f, 0.06f}, wood);
    // The legs end at 0.44, inside the seat, whose underside is at 0.41.
    for (float x : {-0.75f, 0.75f}) box(m, at, {x, 0.22f, 0}, {0.08f, 0.44f, 0.45f}, kDarkSteel);
}

// A black board of yellow chevrons on two posts, its face towards +z. Seen from the front the
// board's +x is on the viewer's left, so chevrons pointing the viewer's right point to -x.
void turnSign(engine::MeshData& m, const glm::mat4& at, bool towardsRight) {
    const glm::vec4 board{0.07f, 0.07f, 0.08f, 1.0f}, chevron{0.96f, 0.78f, 0.08f, 1.0f};
    for (float x : {-0.85f, 0.85f}) post(m, at, {x, 0, -0.06f}, 0.05f, 1.7f, 6, kSteel);
    box(m, at, {0, 1.35f, 0}, {2.0f, 0.6f, 0.06f}, board);
    // The board's front is at z = 0.03, so kFace lays the chevrons 2 mm before it and keeps the
    // two surfaces from flickering. kMid is the board's centre height, with kTop and kBottom 0.23
    // above and below it, inside the board's edges at 1.65 and 1.05.
    constexpr float kFace = 0.032f, kTop = 1.58f, kMid = 1.35f, kBottom = 1.12f, kReach = 0.22f, kStroke = 0.13f;
    for (int i = 0; i < 3; ++i) {
        // Drawn pointing to +x, mirrored when it points the other way; mirroring turns the
        // corners' order, so they are given the other way round.
        const float u0 = -0.62f + 0.48f * float(i);
        // A chevron is two slanted strokes that meet at the tip. For i = 0 the upper one runs from
        // x = -0.62 at the top to -0.40 at mid height, each edge repeated 0.13 further on for the
        // stroke's width; the lower one returns to -0.62 at the bottom. The three chevrons
        // together span -0.62 to 0.69.
        const glm::vec3 upper[4] = {{u0, kTop, kFace}, {u0 + kReach, kMid, kFace}, {u0 + kReach + kStroke, kMid, kFace},
                                    {u0 + kStroke, kTop, kFace}};
        const glm::vec3 lower[4] = {{u0 + kReach, kMid, kFace}, {u0, kBottom, kFace}, {u0 + kStroke, kBottom, kFace},
                                    {u0 + kReach + kStroke, kMid, kFace}};
        for (const glm::vec3* stroke : {upper, lower}) {
            if (!towardsRight) {
                quad(m, at, stroke[0], stroke[1], stroke[2], stroke[3], chevron);
            } else {
                const auto flip = [](glm::vec3 p) { return glm::vec3(-p.x, p.y, p.z); };
                quad(m, at, flip(stroke[3]), flip(stroke[2]), flip(stroke[1]), flip(stroke[0]), chevron);
            }
        }
    }
}

}  // namespace

void appendProp(engine::MeshData& solid, engine::MeshData& glow, const Prop& prop) {
    const glm::mat4 at = frame(prop.positionM, prop.headingDegrees, prop.scale);
    // A kind without a case adds nothing. Lamps, benches and turn signs have fixed colours and
    // ignore the prop's own; the scale in the frame applies to every kind.
    switch (prop.kind) {
        case PropKind::Tree: tree(solid, at, prop); break;
        case PropKind::Pine: pine(solid, at, prop); break;
        case PropKind::Lamp: lamp(solid, glow, at); break;
        case PropKind::ParkedCar: parkedCar(solid, at, prop); break;
        case PropKind::Container: container(solid, at, prop); break;
        case PropKind::Bush: ball(solid, at, {0, 0.45f, 0}, 0.9f, 0.6f, propColour(prop, {0.25f, 0.48f, 0.2f, 1.0f})); break;
        case PropKind::Cone:
            box(solid, at, {0, 0.02f, 0}, {0.5f, 0.04f, 0.5f}, {0.9f, 0.35f, 0.05f, 1.0f});
            cone(solid, at, {0, 0.04f, 0}, 0.2f, 0.7f, 8, propColour(prop, {1.0f, 0.45f, 0.05f, 1.0f}));
            break;
        case PropKind::Barrier: barrier(solid, at, prop); break;
        case PropKind::Crane: crane(solid, at, prop); break;
        case PropKind::Bench: bench(solid, at); break;
        case PropKind::TurnLeft: turnSign(solid, at, false); break;
        case PropKind::TurnRight: turnSign(solid, at, true); break;
    }
}

// parkedCar paints with this too, so a caller that passes it to appendParkedCar gets the same
// colour at either level of detail.
glm::vec4 parkedCarPaint(const Prop& prop) { return propColour(prop, {0.7f, 0.1f, 0.1f, 1.0f}); }

void appendParkedCar(engine::MeshData& mesh, const glm::mat4& at, const glm::vec4& paint, bool far) {
    engine::MeshData look;
    parkedCarLook(look, paint, far);
    appendPart(mesh, look, at);
}

// Heights for 0, 1 and 2 are 3.95, 3.59 and 3.23, all within the housing's 3.0 to 4.2. Other
// indices are clamped, so 5 gives the lowest lamp. z = 0.16 is 1 cm before the housing's front.
glm::vec3 lampCentre(int index) { return {0.0f, 3.95f - 0.36f * float(std::clamp(index, 0, 2)), 0.16f}; }

void appendLightPost(engine::MeshData& solid, const LightPost& light) {
    const glm::mat4 at = frame(light.positionM, light.headingDegrees);
    post(solid, at, {0, 0, 0}, 0.1f, 3.0f, 6, kSteel);
    // The housing starts at 3.0, exactly where the post ends.
    box(solid, at, {0, 3.6f, 0}, {0.46f, 1.2f, 0.3f}, kDarkSteel);
    // A back plate makes the lamps readable against a bright sky.
    box(solid, at, {0, 3.6f, -0.17f}, {0.7f, 1.4f, 0.04f}, {0.1f, 0.1f, 0.1f, 1.0f});
    // Dark red, amber and green, in the order of lampCentre's index from the top down.
    const glm::vec4 unlit[3] = {{0.3f, 0.06f, 0.05f, 1.0f}, {0.32f, 0.22f, 0.04f, 1.0f}, {0.05f, 0.22f, 0.1f, 1.0f}};
    for (int i = 0; i < 3; ++i) {
        // Moved back 1 cm from lampCentre, which centres the disc on the housing's front at z =
        // 0.15.
        disc(solid, at, lampCentre(i) - glm::vec3(0, 0, 0.01f), 0.13f, 0.02f, unlit[i]);
        // A visor over each lamp.
        box(solid, at, lampCentre(i) + glm::vec3(0, 0.15f, 0.1f), {0.32f, 0.03f, 0.2f}, kDarkSteel);
    }
}

namespace {

// A window band: a box standing a little proud of the walls, whose two faces along `facing` (0
// for x, 2 for z) are the band a player sees. Its top, bottom and ends stand out only as far as
// the band is proud, and go to `detail`.
void band(engine::MeshData& solid, engine::MeshData& detail, const glm::mat4& at, glm::vec3 centreM, glm::vec3 sizeM,
          const glm::vec4& colour, int facing) {
    const engine::MeshData faces = engine::mesh::box({.sizeM = sizeM, .centreM = centreM, .colour = colour});
    engine::MeshData fronts, edges;
    // Maps a corner of the box to its index in the mesh that took it, with ~0u for not yet placed.
    // One map serves both meshes because a corner goes to just one of them. Corners stay shared
    // within a face, unlike in facesAlong.
    std::vector<std::uint32_t> placed(faces.vertices.size(), ~0u);
    for (std::size_t t = 0; t + 2 < faces.indices.size(); t += 3) {
        // The absolute value catches both opposite faces: with `facing` 2, the ones towards +z and
        // -z.
        const bool front = std::fabs(faces.vertices[faces.indices[t]].normal[facing]) > 0.5f;
        engine::MeshData& to = front ? fronts : edges;
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t from = faces.indices[t + k];
            // A face's corners go with it; no corner is shared between faces of a box.
            if (placed[from] == ~0u) {
                placed[from] = static_cast<std::uint32_t>(to.vertices.size());
                to.vertices.push_back(faces.vertices[from]);
            }
            to.indices.push_back(placed[from]);
        }
    }
    appendPart(solid, fronts, at);
    appendPart(detail, edges, at);
}

}  // namespace

void appendBuilding(engine::MeshData& solid, engine::MeshData& detail, const Building& b) {
    // The footprint is a plan view: its y is the world's z, and size.y below is the depth along z.
    const glm::mat4 at = frame({b.footprint.centreM.x, 0.0f, b.footprint.centreM.y}, b.footprint.headingDegrees);
    const glm::vec2 size = b.footprint.sizeM;
    const glm::vec4 wall = rgba(b.colour);
    const glm::vec4 roof = rgba(b.roofColour);
    const glm::vec4 glass = rgba(b.windowColour);
    box(solid, at, {0, b.heightM * 0.5f, 0}, {size.x, b.heightM, size.y}, wall);
    // The walls are a closed box: what stands wholly behind it need not be drawn.
    solid.occluders.push_back({glm::scale(glm::translate(at, {0.0f, b.heightM * 0.5f, 0.0f}),
                                          {size.x * 0.5f, b.heightM * 0.5f, size.y * 0.5f})});
    // Window bands, one per floor, standing a little proud of the walls on every side.
    if (b.floorHeightM > 0.0f && size.x > 2.0f && size.y > 2.0f) {
        // A building 10 high with floors of 3 gets floor(9.4 / 3) = 3 bands, 1.5 tall and centred
        // at 1.65, 4.65 and 7.65. A building too low for a floor gives zero or less, and the loop
        // does not run.
        const int floors = std::min(200, static_cast<int>(std::floor((b.heightM - 0.6f) / b.floorHeightM)));
        const float bandHeight = std::min(1.6f, b.floorHeightM * 0.5f);
        for (int f = 0; f < floors; ++f) {
            const float y = b.floorHeightM * float(f) + b.floorHeightM * 0.55f;
            if (y + bandHeight * 0.5f > b.heightM - 0.3f) break;
            // The box runs right through the building and shows only where it comes out: 6 cm
            // proud at both z ends and 60 cm short of the corners. The next call does the same
            // along x, slightly darker. The size test above keeps the shortened side positive, 0.8
            // at the least.
            band(solid, detail, at, {0, y, 0}, {size.x - 1.2f, bandHeight, size.y + 0.12f}, glass, 2);
            band(solid, detail, at, {0, y, 0}, {size.x + 0.12f, bandHeight, size.y - 1.2f}, shade(glass, 0.92f), 0);
        }
    }
    switch (b.roof) {
        case RoofShape::Flat:
            // A parapet and a plant room, so flat roofs do not look cut off.
            if (size.x > 6.0f && size.y > 6.0f) {
                // Half the thickness is taken off the position, so the outer faces line up with
                // the walls. These two run the full width; the other two are 0.8 shorter and fit
                // between them, without overlapping at the corners.
                box(solid, at, {0, b.heightM + 0.3f, size.y * 0.5f - 0.2f}, {size.x, 0.6f, 0.4f}, shade(wall, 0.85f));
                box(solid, at, {0, b.heightM + 0.3f, -size.y * 0.5f + 0.2f}, {size.x, 0.6f, 0.4f}, shade(wall, 0.85f));
                box(solid, at, {size.x * 0.5f - 0.2f, b.heightM + 0.3f, 0}, {0.4f, 0.6f, size.y - 0.8f}, shade(wall, 0.85f));
                box(solid, at, {-size.x * 0.5f + 0.2f, b.heightM + 0.3f, 0}, {0.4f, 0.6f, size.y - 0.8f}, shade(wall, 0.85f));
                box(solid, at, {size.x * 0.15f, b.heightM + 0.05f, 0}, {size.x - 0.8f, 0.1f, size.y - 0.8f}, roof);
                box(solid, at, {-size.x * 0.2f, b.heightM + 1.2f, size.y * 0.15f}, {size.x * 0.25f, 2.4f, size.y * 0.3f},
                    {0.6f, 0.6f, 0.62f, 1.0f});
            }
            break;
        case RoofShape::Gable: {
            // The ridge runs along the longer side.
            const bool alongZ = size.y >= size.x;
            // gable runs its ridge along its local z, so a wider building turns the frame by 90
            // degrees and swaps the sizes to match: 12 by 8 becomes 8 by 12. The two choices must
            // change together.
            const glm::mat4 roofFrame = alongZ ? at : at * frame({0, 0, 0}, 90.0f);
            const glm::vec2 roofSize = alongZ ? size : glm::vec2(size.y, size.x);
            gable(solid, roofFrame, {0, 0}, roofSize, b.heightM, std::max(0.5f, b.roofHeightM), roof, wall);
            break;
        }
        case RoofShape::Sawtooth: {
            // About one tooth per 8 m of depth: 20 gives 2 teeth of 10 m centred at z = -5 and 5.
            // The clamp keeps one tooth for depths under 8, which also avoids dividing by zero
            // below.
            const int teeth = std::clamp(static_cast<int>(size.y / 8.0f), 1, 12);
            const float depth = size.y / float(teeth);
            for (int t = 0; t < teeth; ++t) {
                const float z = -size.y * 0.5f + depth * (float(t) + 0.5f);
                // The turned frame lays gable's x along the building's depth, so z is passed as
                // the first coordinate and the ridges run across the width. Taking 0.6 off the
                // depth leaves a gap between neighbouring teeth, and alternating shades tell them
                // apart.
                gable(solid, at * frame({0, 0, 0}, 90.0f), {z, 0}, {depth - 0.6f, size.x - 0.6f}, b.heightM,
                      std::max(0.5f, b.roofHeightM), t % 2 ? roof : shade(roof, 0.92f), wall);
            }
            break;
        }
    }
}

}  // namespace game
