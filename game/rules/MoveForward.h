#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Where the player must drive straight on: the go-straight prompt shows while the car is
// inside. On leaving, the sensor removes itself (the component, not its object).
class MoveForward : public engine::Component {
public:
    static void Register(engine::TypeRegistry& types);

protected:
    void onTriggerEnter(engine::Object& other) override;
    void onTriggerExit(engine::Object& other) override;
};

}  // namespace game
