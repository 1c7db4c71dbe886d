#pragma once

#include "engine/core/Routine.h"

namespace engine {
class Runtime;
}

namespace game {

// The way from the menu into the driving scene, shared by the mode buttons and the level cells:
// shows the loading panel, starts loading scene 1, and in that same frame has the garage write
// every record and fill the carried record, so the progress is on disk before the menu goes.
// Then the fill follows the load's progress once a frame until the new scene takes over.
engine::Routine LoadDrivingScene(engine::Runtime& runtime);

inline constexpr int kMenuScene = 0;
inline constexpr int kDrivingScene = 1;

}  // namespace game
