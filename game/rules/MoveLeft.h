#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Before a left turn: the turn prompt shows for a left turn, which the matching signal
// answers for a point. The prompt shows once however many colliders of the car enter
// (`once`); leaving hides it, so a signal given after the zone scores nothing, and the sensor
// removes itself (the component, not its object).
class MoveLeft : public engine::Component {
public:
    bool once = true;

    static void Register(engine::TypeRegistry& types);

protected:
    void onTriggerEnter(engine::Object& other) override;
    void onTriggerExit(engine::Object& other) override;
};

}  // namespace game
