#include "game/world/WorldMesh.h"

#include <algorithm>
#include <cmath>

#include "game/world/PropMeshes.h"
#include "game/world/Terrain.h"
#include "game/world/WorldColliders.h"
#include "game/world/WorldShapes.h"

namespace game {

namespace {

using namespace shapes;

glm::mat4 rectFrame(const GroundRect& r) { return frame({r.centreM.x, 0.0f, r.centreM.y}, r.headingDegrees); }

// The ground in tiles, so no single triangle spans the whole map, rising into the hills.
void ground(engine::MeshData& m, const WorldAsset& world, const Terrain& terrain) {
    const glm::vec4 colour = rgba(world.groundColour);
    terrain.forEachQuad(layer::kGroundY, [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
        const glm::vec3 middle = (a + b + c + d) * 0.25f;
        const float height = middle.y - layer::kGroundY;
        float tone = 1.0f;
        if (height < 0.01f) {
            // A faint checker breaks up the big flat field.
            const int i = static_cast<int>(std::floor(middle.x / 100.0f)), k = static_cast<int>(std::floor(middle.z / 100.0f));
            tone = (i + k) % 2 ? 1.0f : 0.96f;
        } else {
            // Higher up the grass is darker, and neighbouring facets differ a little.
            const float ripple = std::sin(middle.x * 0.37f + std::cos(middle.z * 0.29f) * 3.0f);
            tone = 1.0f - 0.22f * height / Terrain::kHighestHillM + 0.025f * ripple;
        }
        quad(m, glm::mat4(1.0f), a, b, c, d, shade(colour, tone));
    });
}

void slab(engine::MeshData& m, const Slab& s) {
    const glm::mat4 at = rectFrame(s.rect);
    // Down to the ground layer, so no gap shows under a kerb.
    const float bottom = layer::kGroundY - 0.05f;
    const float height = std::max(s.heightM, 0.01f);
    const glm::vec4 top = rgba(s.colour), side = rgba(s.sideColour);
    flat(m, at, {0.0f, 0.0f}, s.rect.sizeM, height, top);
    engine::MeshData sides;
    box(sides, glm::mat4(1.0f), {0.0f, (height + bottom) * 0.5f, 0.0f}, {s.rect.sizeM.x, height - bottom, s.rect.sizeM.y}, side);
    // The box's top and bottom faces are the ones the flat top already covers or nobody sees:
    // keep only its four sides.
    engine::MeshData kept;
    for (std::size_t t = 0; t + 2 < sides.indices.size(); t += 3) {
        const engine::Vertex& v = sides.vertices[sides.indices[t]];
        if (std::fabs(v.normal.y) > 0.5f) continue;
        const auto base = static_cast<std::uint32_t>(kept.vertices.size());
        for (int c = 0; c < 3; ++c) {
            engine::Vertex corner = sides.vertices[sides.indices[t + c]];
            corner.position = glm::vec3(at * glm::vec4(corner.position, 1.0f));
            corner.normal = glm::normalize(glm::vec3(at * glm::vec4(corner.normal, 0.0f)));
            kept.vertices.push_back(corner);
            kept.indices.push_back(base + static_cast<std::uint32_t>(c));
        }
    }
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), kept.vertices.begin(), kept.vertices.end());
    for (std::uint32_t i : kept.indices) m.indices.push_back(base + i);
}

// Where the land ends at the sea, the edge wall that keeps cars on the quay is drawn as a low
// quay wall: out on the hills nobody reaches it, but at the water's edge it is in plain view,
// and a car stopped by nothing it can see looks like a fault.
void quayWalls(engine::MeshData& m, const WorldAsset& world) {
    constexpr float kHeightM = 1.0f, kCapM = 0.12f, kTouchM = 1.0f;
    const glm::vec4 wall{0.66f, 0.65f, 0.61f, 1.0f}, cap{0.8f, 0.79f, 0.75f, 1.0f}, stripe{0.9f, 0.72f, 0.12f, 1.0f};
    const GroundRect& ground = world.ground;
    const glm::mat4 at = rectFrame(ground);
    const glm::mat4 toGround = glm::inverse(at);
    const glm::vec2 h = ground.sizeM * 0.5f;
    for (const GroundRect& water : world.water) {
        // The water's extent in the ground's own frame.
        glm::vec2 low{1e30f}, high{-1e30f};
        for (float sx : {-0.5f, 0.5f}) {
            for (float sz : {-0.5f, 0.5f}) {
                const glm::vec3 corner = rectPoint(water, sx * water.sizeM.x, sz * water.sizeM.y);
                const glm::vec4 local = toGround * glm::vec4(corner, 1.0f);
                low = glm::min(low, glm::vec2(local.x, local.z));
                high = glm::max(high, glm::vec2(local.x, local.z));
            }
        }
        // Each edge of the ground: along which axis it runs, where it lies across, which way is in.
        for (int axis = 0; axis < 2; ++axis) {
            const int along = 1 - axis;
            for (float side : {-1.0f, 1.0f}) {
                const float edge = side * h[axis];
                if (low[axis] > edge + kTouchM || high[axis] < edge - kTouchM) continue;
                // Water beyond this edge, not under the land.
                if (side > 0.0f ? high[axis] < edge + kTouchM * 0.5f : low[axis] > edge - kTouchM * 0.5f) continue;
                const float from = std::max(low[along], -h[along]), to = std::min(high[along], h[along]);
                if (to - from < 1.0f) continue;
                glm::vec3 centre{0.0f}, size{0.0f};
                centre[axis == 0 ? 0 : 2] = edge - side * kEdgeWallThicknessM * 0.5f;
                centre[along == 0 ? 0 : 2] = (from + to) * 0.5f;
                size[axis == 0 ? 0 : 2] = kEdgeWallThicknessM;
                size[along == 0 ? 0 : 2] = to - from;
                centre.y = layer::kGroundY + (kHeightM - kCapM) * 0.5f;
                size.y = kHeightM - kCapM;
                box(m, at, centre, size, wall);
                centre.y = layer::kGroundY + kHeightM - kCapM * 0.5f;
                size.y = kCapM;
                box(m, at, centre, size, cap);
                // A painted band on the landward face, where drivers look.
                glm::vec3 band = centre, bandSize = size;
                band[axis == 0 ? 0 : 2] = edge - side * (kEdgeWallThicknessM + 0.01f);
                bandSize[axis == 0 ? 0 : 2] = 0.02f;
                band.y = layer::kGroundY + 0.55f;
                bandSize.y = 0.25f;
                box(m, at, band, bandSize, stripe);
            }
        }
    }
}

}  // namespace

WorldMeshes buildWorldMeshes(const WorldAsset& world) {
    WorldMeshes out;
    engine::MeshData& m = out.solid;
    const Terrain terrain(world);
    // From the top layer down: drawn in this order, whatever lies on the ground (a kerb, a
    // marking, a road) is drawn before the ground under it, which the depth test then spares
    // the software renderer from shading twice.
    for (const LightPost& l : world.lights) appendLightPost(m, l);
    for (const Prop& p : world.props) {
        const Prop standing = terrain.standing(p);
        if (standing.kind == PropKind::ParkedCar) {
            out.parkedCars.push_back({frame(standing.positionM, standing.headingDegrees, standing.scale), parkedCarPaint(standing)});
        } else {
            appendProp(m, out.glow, standing);
        }
    }
    for (const Building& b : world.buildings) appendBuilding(m, out.detail, b);
    for (const Slab& s : world.slabs) slab(m, s);
    for (const Marking& mark : world.markings)
        flat(m, rectFrame(mark.rect), {0, 0}, mark.rect.sizeM, layer::kMarkingY, rgba(mark.colour));
    for (const RoadPiece& road : world.roads) flat(m, rectFrame(road.rect), {0, 0}, road.rect.sizeM, layer::kRoadY, rgba(road.colour));
    for (const GroundRect& water : world.water) {
        flat(m, rectFrame(water), {0, 0}, water.sizeM, layer::kWaterY, {0.16f, 0.36f, 0.52f, 1.0f});
        // Quay walls face the water from every side, down from the ground to below its surface.
        const glm::mat4 at = rectFrame(water);
        const glm::vec2 h = water.sizeM * 0.5f;
        const float top = layer::kGroundY, bottom = layer::kWaterY - 0.5f;
        const glm::vec4 wall{0.45f, 0.44f, 0.42f, 1.0f};
        quad(m, at, {-h.x, bottom, h.y}, {-h.x, top, h.y}, {h.x, top, h.y}, {h.x, bottom, h.y}, wall);
        quad(m, at, {h.x, bottom, -h.y}, {h.x, top, -h.y}, {-h.x, top, -h.y}, {-h.x, bottom, -h.y}, wall);
        quad(m, at, {h.x, bottom, h.y}, {h.x, top, h.y}, {h.x, top, -h.y}, {h.x, bottom, -h.y}, shade(wall, 0.9f));
        quad(m, at, {-h.x, bottom, -h.y}, {-h.x, top, -h.y}, {-h.x, top, h.y}, {-h.x, bottom, h.y}, shade(wall, 0.9f));
    }
    quayWalls(m, world);
    ground(m, world, terrain);
    out.detail.drawDistanceM = WorldMeshes::kDetailDistanceM;
    return out;
}

engine::MeshData litLampMesh(LampColour colour) {
    const glm::vec4 tint[3] = {{1.0f, 0.15f, 0.1f, 1.0f}, {1.0f, 0.7f, 0.1f, 1.0f}, {0.2f, 1.0f, 0.45f, 1.0f}};
    const int index = static_cast<int>(colour);
    engine::MeshData m;
    // Just in front of the unlit lamp, and a touch wider, so it covers it without sharing its plane.
    disc(m, glm::mat4(1.0f), lampCentre(index) + glm::vec3(0, 0, 0.005f), 0.14f, 0.03f, tint[index]);
    return m;
}

}  // namespace game
