/*
 * Shapes the ground: level at and around what is built, then rising smoothly into repeatable noise
 * hills. The constructor gathers one world-aligned box around the built things, and heightAt turns
 * a point's distance outside it into a height. The mesh quads and the props put on the ground both
 * take their lift from heightAt, so they follow the same hills. The box is gathered only once, so
 * the world must be filled before the terrain is made.
 */
#include "game/world/Terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

namespace {

constexpr float kTileM = 100.0f;
// Ground longer than 6400 m on a side gets larger tiles, not more of them.
constexpr int kMaxTiles = 64;

// A number in [0, 1) for each lattice point, the same on every machine.
float latticeValue(int x, int z) {
    // Unsigned arithmetic wraps by definition, so negative lattice coordinates and overflowing
    // products are well defined.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(z) * 0xd8163841u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    // A float holds 24 bits exactly, so the largest result, 16777215 / 16777216, does not round up
    // to 1.
    return static_cast<float>(h & 0xffffffu) / 16777216.0f;
}

// Smooth value noise over a lattice `spacingM` apart.
float valueNoise(glm::vec2 p, float spacingM) {
    const glm::vec2 q = p / spacingM;
    // Floor, not truncation, keeps the fraction in range below zero: -70 over a spacing of 140
    // gives base -1 and fraction 0.5.
    const glm::vec2 base = glm::floor(q);
    const glm::vec2 f = q - base;
    // The weight is level at 0 and 1, so the slope does not jump where lattice cells meet.
    const glm::vec2 t = f * f * (3.0f - 2.0f * f);
    const int x = static_cast<int>(base.x), z = static_cast<int>(base.y);
    const float a = latticeValue(x, z), b = latticeValue(x + 1, z);
    const float c = latticeValue(x, z + 1), d = latticeValue(x + 1, z + 1);
    return glm::mix(glm::mix(a, b, t.x), glm::mix(c, d, t.x), t.y);
}

// The first point sets both corners, so whatever they held before does not count.
void grow(glm::vec2& low, glm::vec2& high, bool& any, glm::vec2 p) {
    low = any ? glm::min(low, p) : p;
    high = any ? glm::max(high, p) : p;
    any = true;
}

void growByRect(glm::vec2& low, glm::vec2& high, bool& any, const GroundRect& r) {
    for (float sx : {-0.5f, 0.5f})
        for (float sz : {-0.5f, 0.5f}) {
            const glm::vec3 corner = rectPoint(r, sx * r.sizeM.x, sz * r.sizeM.y);
            grow(low, high, any, {corner.x, corner.z});
        }
}

bool growsTheBuiltArea(PropKind kind) {
    // Trees and bushes are scattered over the open land too: they stand on the hills.
    return kind != PropKind::Tree && kind != PropKind::Pine && kind != PropKind::Bush;
}

}  // namespace

Terrain::Terrain(const WorldAsset& world) : ground_(world.ground) {
    for (const GroundRect& r : world.water) growByRect(builtMin_, builtMax_, anyBuilt_, r);
    for (const RoadPiece& r : world.roads) growByRect(builtMin_, builtMax_, anyBuilt_, r.rect);
    for (const Slab& s : world.slabs) growByRect(builtMin_, builtMax_, anyBuilt_, s.rect);
    for (const Building& b : world.buildings) growByRect(builtMin_, builtMax_, anyBuilt_, b.footprint);
    // Lights, spawns and props count as bare points, without their size.
    for (const LightPost& l : world.lights) grow(builtMin_, builtMax_, anyBuilt_, {l.positionM.x, l.positionM.z});
    for (const SpawnPoint& s : world.spawns) grow(builtMin_, builtMax_, anyBuilt_, {s.positionM.x, s.positionM.z});
    for (const Prop& p : world.props)
        if (growsTheBuiltArea(p.kind)) grow(builtMin_, builtMax_, anyBuilt_, {p.positionM.x, p.positionM.z});
}

// Zero inside the box; past a corner the distance is the diagonal, which rounds the outline of the
// flat.
float Terrain::outsideBuiltM(glm::vec2 p) const {
    if (!anyBuilt_) return 0.0f;
    const glm::vec2 outside = glm::max(glm::max(builtMin_ - p, p - builtMax_), glm::vec2(0.0f));
    return glm::length(outside);
}

float Terrain::heightAt(glm::vec2 p) const {
    // A world with nothing built stays a plain: there is nothing to keep the hills away from.
    if (!anyBuilt_) return 0.0f;
    const float rise = std::clamp((outsideBuiltM(p) - kFlatMarginM) / kRiseM, 0.0f, 1.0f);
    if (rise <= 0.0f) return 0.0f;
    const float smooth = rise * rise * (3.0f - 2.0f * rise);
    // The weights add up to 1, so the mix stays between 0 and 1 and the full hills stay between
    // the lowest and highest height. The offset keeps the two layers from sharing lattice points
    // around the origin.
    const float hills = 0.7f * valueNoise(p, 140.0f) + 0.3f * valueNoise(p + glm::vec2(517.0f, 211.0f), 60.0f);
    return smooth * (kLowestHillM + (kHighestHillM - kLowestHillM) * hills);
}

void Terrain::forEachQuad(float groundY, const QuadFn& quad) const {
    const glm::vec2 size = ground_.sizeM;
    // A side of 250 m gives 3 tiles of about 83 m; a side of zero still gives one.
    const int nx = std::clamp(static_cast<int>(std::ceil(size.x / kTileM)), 1, kMaxTiles);
    const int nz = std::clamp(static_cast<int>(std::ceil(size.y / kTileM)), 1, kMaxTiles);
    const auto at = [&](float x, float z) { return rectPoint(ground_, x, z, groundY); };
    const auto lifted = [&](float x, float z) {
        glm::vec3 p = at(x, z);
        // Looked up at the world position, after the ground's own turn, because the built box lies
        // along the world axes.
        p.y += heightAt({p.x, p.z});
        return p;
    };
    for (int i = 0; i < nx; ++i) {
        for (int k = 0; k < nz; ++k) {
            const float x0 = -size.x * 0.5f + size.x * float(i) / float(nx);
            const float x1 = -size.x * 0.5f + size.x * float(i + 1) / float(nx);
            const float z0 = -size.y * 0.5f + size.y * float(k) / float(nz);
            const float z1 = -size.y * 0.5f + size.y * float(k + 1) / float(nz);
            // A tile whose corners all lie in the flat is flat throughout: the flat is a
            // rounded box, and a tile is convex. Its edges then meet the hills' facets at
            // height 0 too, so no crack opens between them.
            bool flatTile = true;
            for (float x : {x0, x1})
                for (float z : {z0, z1}) {
                    const glm::vec3 p = at(x, z);
                    if (outsideBuiltM({p.x, p.z}) > kFlatMarginM) flatTile = false;
                }
            if (flatTile) {
                // Corners run in the same order as for the lifted cells below, so flat and hilly
                // quads face the same way.
                quad(at(x0, z1), at(x1, z1), at(x1, z0), at(x0, z0));
                continue;
            }
            const int cx = std::max(1, static_cast<int>(std::ceil((x1 - x0) / kCellM)));
            const int cz = std::max(1, static_cast<int>(std::ceil((z1 - z0) / kCellM)));
            for (int a = 0; a < cx; ++a) {
                // Each edge comes from its index, not from a running sum, so neighbouring cells
                // get exactly the same shared edge.
                const float u0 = x0 + (x1 - x0) * float(a) / float(cx), u1 = x0 + (x1 - x0) * float(a + 1) / float(cx);
                for (int b = 0; b < cz; ++b) {
                    const float v0 = z0 + (z1 - z0) * float(b) / float(cz), v1 = z0 + (z1 - z0) * float(b + 1) / float(cz);
                    quad(lifted(u0, v1), lifted(u1, v1), lifted(u1, v0), lifted(u0, v0));
                }
            }
        }
    }
}

// Adds to the prop's own height, so passing in a prop already lifted would raise it twice.
Prop Terrain::standing(const Prop& prop) const {
    Prop lifted = prop;
    lifted.positionM.y += heightAt({prop.positionM.x, prop.positionM.z});
    return lifted;
}

}  // namespace game
