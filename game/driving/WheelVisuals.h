#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Puts the car's wheel meshes where the simulation has its wheels (suspension, steer and
// spin), after the chassis has moved. On the car, beside its VehicleController; wheels in the
// simulation's order: front left, front right, rear left, rear right.
class WheelVisuals : public engine::Component {
public:
    std::vector<engine::Handle<engine::Object>> wheels;

    static void Register(engine::TypeRegistry& types);

protected:
    void lateUpdate() override;
};

}  // namespace game
