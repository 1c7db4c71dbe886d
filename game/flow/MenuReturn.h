#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The driving scene's way back until its own menus exist: names the mode and the car being
// driven, and loads the menu scene at once when asked.
class MenuReturn : public engine::Component {
public:
    engine::Handle<engine::Text> modeLabel;

    static void Register(engine::TypeRegistry& types);
    void MainMenu();

protected:
    void start() override;
};

}  // namespace game
