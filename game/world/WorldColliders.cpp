/*
 * Turns a world into what a car can touch: one triangle mesh to drive on and a list of solid boxes
 * to hit. Ground tiles, water beds, roads and slabs end in addQuad, which appends to the shared
 * vertex and index lists, while buildings, props, light posts and edge walls append boxes. The
 * terrain is set up first because both the ground and the props need it. Markings get no collider.
 */
#include "game/world/WorldColliders.h"

#include <algorithm>
#include <cmath>

#include "game/world/PropMeshes.h"
#include "game/world/Terrain.h"
#include "game/world/WorldMesh.h"

namespace game {

namespace {

void addQuad(WorldColliders& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    // The base must be read before the insert: with 8 vertices present, the new corners are 8 to
    // 11 and the triangles 8, 9, 10 and 8, 10, 11.
    const auto base = static_cast<std::uint32_t>(out.groundVertices.size());
    out.groundVertices.insert(out.groundVertices.end(), {a, b, c, d});
    out.groundIndices.insert(out.groundIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void addRect(WorldColliders& out, const GroundRect& r, float y, float tileM) {
    // A side of 120 m with 50 m tiles gets ceil(2.4) = 3 tiles of 40 m. A zero side still gets one
    // tile, and past 64 the tiles grow beyond tileM instead of multiplying.
    const int nx = std::clamp(static_cast<int>(std::ceil(r.sizeM.x / tileM)), 1, 64);
    const int nz = std::clamp(static_cast<int>(std::ceil(r.sizeM.y / tileM)), 1, 64);
    for (int i = 0; i < nx; ++i) {
        for (int k = 0; k < nz; ++k) {
            const float x0 = -r.sizeM.x * 0.5f + r.sizeM.x * float(i) / float(nx);
            const float x1 = -r.sizeM.x * 0.5f + r.sizeM.x * float(i + 1) / float(nx);
            const float z0 = -r.sizeM.y * 0.5f + r.sizeM.y * float(k) / float(nz);
            const float z1 = -r.sizeM.y * 0.5f + r.sizeM.y * float(k + 1) / float(nz);
            addQuad(out, rectPoint(r, x0, z1, y), rectPoint(r, x1, z1, y), rectPoint(r, x1, z0, y), rectPoint(r, x0, z0, y));
        }
    }
}

void addSlab(WorldColliders& out, const Slab& s) {
    addRect(out, s.rect, s.heightM, 50.0f);
    const float hx = s.rect.sizeM.x * 0.5f, hz = s.rect.sizeM.y * 0.5f;
    const float top = s.heightM, bottom = layer::kGroundY;
    // Kerb faces: a wheel rolling off the road meets them.
    const glm::vec2 corners[4] = {{-hx, -hz}, {hx, -hz}, {hx, hz}, {-hx, hz}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p = corners[i], q = corners[(i + 1) % 4];
        addQuad(out, rectPoint(s.rect, p.x, p.y, bottom), rectPoint(s.rect, q.x, q.y, bottom), rectPoint(s.rect, q.x, q.y, top),
                rectPoint(s.rect, p.x, p.y, top));
    }
}

void addProp(WorldColliders& out, const Prop& p) {
    const float k = p.scale;
    auto add = [&](glm::vec3 local, glm::vec3 size) {
        const float h = glm::radians(p.headingDegrees);
        // The offset turns about the y axis before it is scaled: a crane leg at (6, 12, 5) with
        // heading 90 lands at (5, 12, -6), and scale 2 doubles that. Boxes centred on the prop's
        // own axis are not moved by the turn.
        const glm::vec3 offset{local.x * std::cos(h) + local.z * std::sin(h), local.y, -local.x * std::sin(h) + local.z * std::cos(h)};
        out.obstacles.push_back({p.positionM + offset * k, size * k, p.headingDegrees});
    };
    switch (p.kind) {
        case PropKind::Tree: add({0, 1.5f, 0}, {0.45f, 3.0f, 0.45f}); break;
        case PropKind::Pine: add({0, 1.5f, 0}, {0.45f, 3.0f, 0.45f}); break;
        case PropKind::Lamp: add({0, 3.25f, 0}, {0.2f, 6.5f, 0.2f}); break;
        case PropKind::ParkedCar: add({0, 0.8f, 0}, {1.8f, 1.5f, 4.2f}); break;
        case PropKind::Container: add({0, 1.295f, 0}, {2.44f, 2.59f, 6.06f}); break;
        case PropKind::Barrier: add({0, 0.4f, 0}, {0.6f, 0.8f, 2.0f}); break;
        case PropKind::Bench: add({0, 0.45f, 0}, {1.8f, 0.9f, 0.5f}); break;
        case PropKind::TurnLeft:
        case PropKind::TurnRight: add({0, 0.85f, 0}, {2.0f, 1.7f, 0.15f}); break;
        case PropKind::Crane:
            for (float x : {-6.0f, 6.0f})
                for (float z : {-5.0f, 5.0f}) add({x, 12.0f, z}, {1.0f, 24.0f, 1.0f});
            break;
        // Bushes give way and cones are there to be knocked over: neither stops a car.
        case PropKind::Bush:
        case PropKind::Cone: break;
    }
}

// The land ends at the ground's edge, up on the hills: walls there keep a car from driving off
// into nothing.
void addEdgeWalls(WorldColliders& out, const GroundRect& ground) {
    constexpr float kThicknessM = kEdgeWallThicknessM;
    const float height = Terrain::kHighestHillM + 20.0f;
    const glm::vec2 h = ground.sizeM * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        // Moving the centre in by half the thickness puts the outer face flush with the edge: on
        // 1000 m of ground the walls are centred at 499 and fill 498 to 500.
        const glm::vec3 acrossX = rectPoint(ground, side * (h.x - kThicknessM * 0.5f), 0.0f, height * 0.5f);
        out.obstacles.push_back({acrossX, {kThicknessM, height, ground.sizeM.y}, ground.headingDegrees});
        const glm::vec3 acrossZ = rectPoint(ground, 0.0f, side * (h.y - kThicknessM * 0.5f), height * 0.5f);
        out.obstacles.push_back({acrossZ, {ground.sizeM.x, height, kThicknessM}, ground.headingDegrees});
    }
}

}  // namespace

WorldColliders buildWorldColliders(const WorldAsset& world) {
    WorldColliders out;
    const Terrain terrain(world);
    terrain.forEachQuad(layer::kGroundY, [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
        addQuad(out, a, b, c, d);
    });
    for (const GroundRect& water : world.water) addRect(out, water, layer::kWaterY - 0.3f, 100.0f);
    for (const RoadPiece& road : world.roads) addRect(out, road.rect, layer::kRoadY, 50.0f);
    for (const Slab& s : world.slabs) addSlab(out, s);
    for (const Building& b : world.buildings) {
        // A flat roof ignores roofHeightM. Walls of 6 m under a 2 m gable give a box 8 m high
        // centred at 4, which also fills the space beside the slopes.
        const float top = b.heightM + (b.roof == RoofShape::Flat ? 0.0f : b.roofHeightM);
        out.obstacles.push_back({{b.footprint.centreM.x, top * 0.5f, b.footprint.centreM.y},
                                 {b.footprint.sizeM.x, top, b.footprint.sizeM.y},
                                 b.footprint.headingDegrees});
    }
    // The mesh builder passes props through the same standing call, so a box stays where its prop
    // is drawn.
    for (const Prop& p : world.props) addProp(out, terrain.standing(p));
    addEdgeWalls(out, world.ground);
    for (const LightPost& l : world.lights) out.obstacles.push_back({l.positionM + glm::vec3(0, 2.0f, 0), {0.25f, 4.0f, 0.25f}, l.headingDegrees});
    return out;
}

}  // namespace game
