#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// A play spot of the Free world: the Free manager's play button shows while the player's car
// is on it. Without a live FreeManager it does nothing.
class FreeIconGames : public engine::Component {
public:
    static void Register(engine::TypeRegistry& types);

protected:
    void onTriggerEnter(engine::Object& other) override;
    void onTriggerExit(engine::Object& other) override;
};

}  // namespace game
