#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class VehicleTyreData;
class WheelModel;

// One wheel of a driving car: when it wakes it fits a copy of the rim the player chose in the
// garage (the carried rim index) at its place, sized to the car and following the vehicle's
// wheel at its socket. A rim index the wheel models do not hold fits rim 0.
class VehicleTyre : public engine::Component {
public:
    enum class WheelRotation { Left = 0, Right = 1 };

    WheelRotation wheelRotation = WheelRotation::Right;  // set per wheel in the car template
    std::shared_ptr<VehicleTyreData> vehicleTyre;
    glm::vec3 wheelRot{0.0f};  // the car's world Euler angles when the wheel was fitted, degrees
    int wheelIndex = 0;         // the rim fitted

    // The fitted wheel; nullptr before it wakes or when there was nothing to fit.
    WheelModel* fitted() const;

    static void Register(engine::TypeRegistry& types);

protected:
    // On waking rather than at start: the car has its wheels from the frame it is made in.
    void awake() override;

private:
    engine::Handle<engine::Object> copy_;
};

}  // namespace game
