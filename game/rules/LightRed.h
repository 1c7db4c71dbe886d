#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The stop line of a traffic light, live only while it shows red: the player's car crossing it
// has run the light. The sensor then removes itself (the component, not its object).
class LightRed : public engine::Component {
public:
    static void Register(engine::TypeRegistry& types);

protected:
    void onTriggerEnter(engine::Object& other) override;
};

}  // namespace game
