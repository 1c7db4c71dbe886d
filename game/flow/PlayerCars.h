#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The player's cars by catalogue index ("assets/PlayerCars.json"). The car templates describe
// the car itself (body, wheels, physics); `fittings` holds what every driven car carries on
// top of that (the input bridge, the indicator lamps and their sound), so it is written once.
class PlayerCars : public engine::Asset {
public:
    std::vector<std::shared_ptr<engine::Template>> cars;
    std::shared_ptr<engine::Template> fittings;  // components and children added to every car

    static void Register(engine::TypeRegistry& types);

    // Car `index` with the fittings, as one object named `name`; nullptr when there is no such car.
    // Fittings of a component type the car already has are left out.
    std::shared_ptr<engine::Template> carTemplate(int index, const std::string& name) const;
};

}  // namespace game
