#pragma once

#include <cstdint>

#include "engine/physics/ShapeDef.h"

namespace engine {

enum class BodyType {
    Static,     // never moves by itself; moving it by hand is allowed but rare
    Kinematic,  // moved by its owner each step; pushes dynamic bodies, is not pushed
    Dynamic,    // simulated
};

struct BodyDef {
    BodyType type = BodyType::Static;
    ShapeDef shape;
    Pose pose;
    float massKg = 1.0f;  // dynamic bodies only; must be > 0
    float friction = 0.5f;
    float restitution = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    // 0 picks by type: Static, Kinematic or Default group; the mask then is everything.
    std::uint32_t group = 0;
    std::uint32_t mask = 0;
    std::uint64_t owner = 0;  // opaque to the world; handed back in events and ray hits
    bool canSleep = true;
};

struct TriggerDef {
    ShapeDef shape;
    Pose pose;
    std::uint32_t detectMask = 0;  // 0 means cars only (CollisionGroup::Car)
    std::uint64_t owner = 0;
    bool enabled = true;
};

}  // namespace engine
