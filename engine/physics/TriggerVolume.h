#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A collider that is always a trigger: reports enter and exit, never pushes.
class TriggerVolume : public Collider {
public:
    TriggerVolume() { isTrigger = true; }
};

}  // namespace engine
