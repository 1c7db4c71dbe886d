#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "game/world/WorldAsset.h"

namespace game {

// The land under a world: flat wherever anything is built, rising into low hills towards the
// ground's edge, so a street ends in a skyline of hills rather than an empty plain. Worked out
// from the world's contents alone (no data of its own), the same for its look and its collider.
class Terrain {
public:
    static constexpr float kCellM = 20.0f;        // the hills' facets
    static constexpr float kFlatMarginM = 50.0f;  // flat land kept around what is built
    static constexpr float kRiseM = 220.0f;       // from the flat to the hills' full height
    static constexpr float kLowestHillM = 6.0f;
    static constexpr float kHighestHillM = 36.0f;

    explicit Terrain(const WorldAsset& world);

    // Metres above the ground layer at world (x, z); 0 on the flat.
    float heightAt(glm::vec2 p) const;

    // Calls `quad` for each piece of the ground in world coordinates, each quad's corners in
    // the order (x0, z1), (x1, z1), (x1, z0), (x0, z0) of the ground's own frame, so that it
    // faces up. Flat stretches come as whole 100 m tiles and the hills as `kCellM` facets.
    using QuadFn = std::function<void(const glm::vec3&, const glm::vec3&, const glm::vec3&, const glm::vec3&)>;
    void forEachQuad(float groundY, const QuadFn& quad) const;

    // A prop stands on the land under it.
    Prop standing(const Prop& prop) const;

private:
    // How far outside the built area p lies (0 inside it).
    float outsideBuiltM(glm::vec2 p) const;

    GroundRect ground_;
    bool anyBuilt_ = false;
    glm::vec2 builtMin_{0.0f}, builtMax_{0.0f};
};

}  // namespace game
