#pragma once

#include "engine/core/Object.h"
#include "game/shared/Constants.h"

namespace game {

// The road sensors react to the player's car alone; traffic and props pass through them.
inline bool IsPlayer(const engine::Object& other) { return other.tag == Constants::playerTag; }

}  // namespace game
