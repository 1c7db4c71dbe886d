#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The front part of the finish bay: set while the player's car touches it. The flag outlives
// the scene; a new sensor and the rules' start-up clear it.
class TriggerFront : public engine::Component {
public:
    static inline bool isColliding = false;

    static void Register(engine::TypeRegistry& types);

protected:
    void awake() override { isColliding = false; }
    void onTriggerEnter(engine::Object& other) override;
    void onTriggerExit(engine::Object& other) override;
};

}  // namespace game
