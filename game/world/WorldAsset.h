#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"

namespace game {

struct WorldGeometry;

// A flat rectangle on the ground, turned `headingDegrees` about the vertical axis (0 keeps
// `sizeM.x` along world X and `sizeM.y` along world Z).
struct GroundRect {
    glm::vec2 centreM{0.0f};  // world x, z
    glm::vec2 sizeM{1.0f};
    float headingDegrees = 0.0f;
};

// The point (x, z) of a rectangle's own frame (its centre is the origin) in world coordinates,
// at height y.
glm::vec3 rectPoint(const GroundRect& r, float x, float z, float y = 0.0f);

// Road surface at height 0: street segments, junctions, car parks and the drift lot.
struct RoadPiece {
    GroundRect rect;
    engine::Color colour = engine::Color::rgba8(62, 64, 70);
};

// Paint on a road piece, drawn just above it.
struct Marking {
    GroundRect rect;
    engine::Color colour = engine::Color::rgba8(235, 235, 225);
};

// A raised block from the ground to `heightM`: pavements (their sides are the kerbs), lawns,
// yards, quays. `sideColour` is the kerb.
struct Slab {
    GroundRect rect;
    float heightM = 0.15f;
    engine::Color colour = engine::Color::rgba8(170, 168, 160);
    engine::Color sideColour = engine::Color::rgba8(130, 128, 122);
};

enum class RoofShape { Flat = 0, Gable = 1, Sawtooth = 2 };

// A building as parameters: the generator never stores its triangles.
struct Building {
    GroundRect footprint;
    float heightM = 10.0f;
    RoofShape roof = RoofShape::Flat;
    float roofHeightM = 0.0f;  // gable and sawtooth rise above heightM
    engine::Color colour = engine::Color::rgba8(200, 190, 170);
    engine::Color roofColour = engine::Color::rgba8(90, 90, 95);
    float floorHeightM = 3.2f;  // window bands per floor; 0 for none
    engine::Color windowColour = engine::Color::rgba8(70, 95, 120);
};

// TurnLeft and TurnRight are chevron boards where a road ends, facing +z, towards the traffic
// coming at them; their chevrons point the way the road turns, as that traffic sees it.
enum class PropKind { Tree = 0, Pine = 1, Lamp = 2, ParkedCar = 3, Container = 4, Bush = 5, Cone = 6,
                      Barrier = 7, Crane = 8, Bench = 9, TurnLeft = 10, TurnRight = 11 };

struct Prop {
    PropKind kind = PropKind::Tree;
    glm::vec3 positionM{0.0f};
    float headingDegrees = 0.0f;
    float scale = 1.0f;
    engine::Color colour{1.0f, 1.0f, 1.0f, 1.0f};
};

// A traffic-light post at a junction corner, facing the traffic that stops at it. The lights
// of one junction share one clock: `phaseOf` names the light whose cycle this one follows and
// `crossing` takes the opposite phase of that cycle.
struct LightPost {
    std::string id;
    glm::vec3 positionM{0.0f};
    float headingDegrees = 0.0f;  // the way the lamps face
    std::string phaseOf;
    bool crossing = false;
    float greenSeconds = 10.0f;
    float amberSeconds = 3.0f;
    float redSeconds = 13.0f;
    float offsetSeconds = 0.0f;
};

// A named place a car may start: on a lane, facing along it.
struct SpawnPoint {
    std::string name;
    glm::vec3 positionM{0.0f};
    float headingDegrees = 0.0f;
};

// Where a car counts as on the road. `alongHeadingDegrees` is the way the road runs (either
// direction); junctions and lots, which run every way, leave it negative.
struct RoadArea {
    GroundRect rect;
    float alongHeadingDegrees = -1.0f;
};

// One world as data ("type": "World"): everything the builder turns into meshes, colliders,
// lights and places, plus the lane network's asset path for traffic.
class WorldAsset : public engine::Asset {
public:
    static constexpr std::size_t kMaxRecords = 20000;  // per list
    static constexpr float kMaxCoordinateM = 5000.0f;
    static constexpr float kMaxSizeM = 4000.0f;

    std::string name;
    GroundRect ground{{0.0f, 0.0f}, {1000.0f, 1000.0f}, 0.0f};
    engine::Color groundColour = engine::Color::rgba8(110, 140, 80);
    std::vector<GroundRect> water;
    std::vector<RoadPiece> roads;
    std::vector<Marking> markings;
    std::vector<Slab> slabs;
    std::vector<Building> buildings;
    std::vector<Prop> props;
    std::vector<LightPost> lights;
    std::vector<SpawnPoint> spawns;
    std::vector<RoadArea> roadAreas;
    std::string lanes;  // content path of the LaneNetwork asset

    // Drops records whose numbers are not finite or lie out of bounds, clamps sizes and
    // trims lists beyond kMaxRecords, so the builder only sees sane data. Returns what was
    // wrong (empty when nothing). Safe to call again.
    std::vector<std::string> prepare();
    bool prepared() const { return prepared_; }

    const SpawnPoint* spawn(const std::string& spawnName) const;

    // Meshes and collider shapes made from the records on first use (see WorldGeometry.h);
    // every later load of a scene with this world reuses them. prepare() drops them.
    mutable std::shared_ptr<const WorldGeometry> geometryCache;

private:
    bool prepared_ = false;
};

}  // namespace game
