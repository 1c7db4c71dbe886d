#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Turns its object slowly about the vertical, on game time: the showroom's cars and the
// platform under them go round together, so every side of the car comes into view.
class Turntable : public engine::Component {
public:
    float degreesPerSecond = 12.0f;

    static void Register(engine::TypeRegistry& types);

protected:
    void update() override;
};

}  // namespace game
