/*
 * Publishes the level's keeper as a runtime service and withdraws it again.
 */
#include "game/driving/ScoreKeeper.h"

#include "engine/core/Runtime.h"

namespace game {

ScoreKeeper* ScoreKeeper::Of(const engine::Runtime& runtime) {
    ScoreKeeper* keeper = runtime.service<ScoreKeeper>();
    return keeper && keeper->alive() ? keeper : nullptr;
}

void ScoreKeeper::TakeCharge() { runtime().provide<ScoreKeeper>(this); }

void ScoreKeeper::LetGo() {
    // A newer keeper may already hold the service, and it must stay.
    if (runtime().service<ScoreKeeper>() == this) runtime().provide<ScoreKeeper>(nullptr);
}

}  // namespace game
