#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Free mode's play spots: one per Free world. Its play button (the first button among its
// children) stays hidden until the car stands on a play spot (FreeIconGames). Pressing it
// starts nothing yet.
class FreeManager : public engine::Component {
public:
    static inline engine::Handle<FreeManager> instance;
    static FreeManager* Instance() { return instance.get(); }

    engine::Handle<engine::Button> playButton;
    engine::Handle<engine::Text> description;  // shown by the scene; the code never reads it
    engine::Handle<engine::VehicleController> currentCar;

    static void Register(engine::TypeRegistry& types);

    void Play() {}

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;
};

}  // namespace game
