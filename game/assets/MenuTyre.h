#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Marks a wheel of a showroom car: the first one in the car's hierarchy stands for the front
// wheel, the second for the rear. The garage puts the chosen rim's copies at their world
// position and rotation, with their local scale. It holds nothing itself.
class MenuTyre : public engine::Component {
public:
    static void Register(engine::TypeRegistry& types);
};

}  // namespace game
