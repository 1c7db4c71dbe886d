#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Before a right turn: the turn prompt shows for a right turn, which the matching signal
// answers for a point. The prompt shows once however many colliders of the car enter
// (`once`); leaving hides it, so a signal given after the zone scores nothing, and the sensor
// removes itself (the component, not its object).
class MoveRight : public engine::Component {
public:
    bool once = true;

    static void Register(engine::TypeRegistry& types);

protected:
    void onTriggerEnter(engine::Object& other) override;
    void onTriggerExit(engine::Object& other) override;
};

}  // namespace game
