#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The menu's mode buttons. The current mode is process-wide: it outlives the menu scene so the
// driving scene can read it, and goes back to Career whenever a GameMode is created (every
// menu load). Checkpoint, Drift and Free ignore presses while the purchase pop-up is shown.
class GameMode : public engine::Component {
public:
    enum class GameType : std::int32_t { Career = 0, Checkpoint = 1, Drift = 2, Free = 3 };
    static inline GameType gameType = GameType::Career;

    static void Register(engine::TypeRegistry& types);
    static std::string_view NameOf(GameType type);

    // Slides the mode panel away to uncover the career level list.
    void ModeCareer();
    void CareerBack();
    void ModeCheckpoint();
    void ModeDrift();
    void ModeFree();
    // The level is the button object's own name in decimal; 0 when it is not a number.
    void StartLevel();
    void LoadGame();

protected:
    void awake() override { gameType = GameType::Career; }
};

// A level button's name as a level number: the whole name in decimal, else 0.
int ParseLevelName(std::string_view name);

}  // namespace game
