#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// An area off the road. Touching one once ends a career level: nothing clears the flag when
// the car drives back onto the road. The flag is shared by every road sensor and outlives the
// scene; each new sensor clears it, so a level that has one starts with it false.
class RoadCheck : public engine::Component {
public:
    static inline bool outOfRoad = false;

    static void Register(engine::TypeRegistry& types);

protected:
    void awake() override { outOfRoad = false; }
    void onTriggerEnter(engine::Object& other) override;
};

}  // namespace game
