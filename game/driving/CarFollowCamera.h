#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Keeps the driving camera behind and above the car, easing after it, so the placeholder car
// can be driven anywhere on the ground. The car's own camera views replace it.
class CarFollowCamera : public engine::Component {
public:
    engine::Handle<engine::Object> target;
    float distanceMeters = 9.0f;
    float heightMeters = 3.5f;
    float lookAheadMeters = 4.0f;
    float followRate = 4.0f;  // share of the gap closed per second

    static void Register(engine::TypeRegistry& types);

protected:
    void lateUpdate() override;
};

}  // namespace game
