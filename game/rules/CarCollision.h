#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// On the player's car: in Career, touching an obstacle ("Engel") or a traffic car is a crash.
// Other modes, and contacts with anything else, leave the rules alone.
class CarCollision : public engine::Component {
public:
    static void Register(engine::TypeRegistry& types);

protected:
    void onContactBegin(engine::Object& other) override;
};

}  // namespace game
