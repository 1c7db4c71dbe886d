#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Switches scenery as the player's car passes. Entering switches `disableObjects` off and
// `enableObjects` on; leaving switches `enableObjects` off again but never brings back what
// entering switched off. Each writes a log line naming the sensor's object.
class OnOffObject : public engine::Component {
public:
    std::vector<engine::Handle<engine::Object>> disableObjects;
    std::vector<engine::Handle<engine::Object>> enableObjects;

    static void Register(engine::TypeRegistry& types);

protected:
    void onTriggerEnter(engine::Object& other) override;
    void onTriggerExit(engine::Object& other) override;
};

}  // namespace game
