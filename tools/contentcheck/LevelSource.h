#pragma once

#include "game/shared/GameMode.h"
#include "tools/contentcheck/LevelCheck.h"
#include "tools/contentcheck/Problem.h"

namespace contentcheck {

class GameHarness;

// The level checks fed from the driving scene the harness has loaded, through its set-up
// component: in Career the career and checkpoint levels on the worlds of `maps`, with the
// bay of the finish template and the parked cars' colliders; in Drift and Free the starts
// the game uses, on their worlds. Nothing when the loaded scene has no set-up.
Problems checkLevelsOfScene(GameHarness& harness, game::GameMode::GameType mode, const LevelRules& rules,
                            LevelCounts& counts);

// The mode starts the game's set-up uses (the drift lot's and the free town's five).
ModeStart driftStart();
std::vector<ModeStart> freeStarts();

}  // namespace contentcheck
