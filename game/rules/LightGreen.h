#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The stop line of a traffic light, live only while it shows green: the player's car passing
// it earns a green-light point. The sensor then removes itself (the component, not its
// object), so the same line never counts twice until the scene is loaded again.
class LightGreen : public engine::Component {
public:
    static void Register(engine::TypeRegistry& types);

protected:
    void onTriggerEnter(engine::Object& other) override;
};

}  // namespace game
