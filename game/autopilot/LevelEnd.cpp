/*
 * Turns the rules' current outcome into a snapshot for the caller. Missing rules read as a level
 * still running, and only a failure fills in a reason, its key put into words by reasonOfKey.
 */
#include "game/autopilot/LevelEnd.h"

#include "game/rules/GameManager.h"

namespace game {

std::string reasonOfKey(const std::string& reasonKey) {
    if (reasonKey == "crashed") return "crash";
    if (reasonKey == "redLight") return "red light";
    if (reasonKey == "outOfRoad") return "off road";
    if (reasonKey == "timeIsUp") return "time up";
    return reasonKey;
}

LevelEnd readLevelEnd() {
    LevelEnd out;
    const GameManager* rules = GameManager::instance.get();
    if (!rules) return out;
    switch (rules->outcome().state) {
        case LevelOutcome::State::Running:
            return out;
        case LevelOutcome::State::Success:
            out.ended = out.success = true;
            return out;
        case LevelOutcome::State::Failure:
            out.ended = true;
            out.reason = reasonOfKey(rules->outcome().reasonKey);
            return out;
    }
    // A state outside the three cases lands here and reads as still running.
    return out;
}

}  // namespace game
