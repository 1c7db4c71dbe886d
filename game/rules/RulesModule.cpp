/*
 * Registers the component types of the level rules and offers their live state to the runtime's
 * automation as three fields: outcome, score and rules. The three state functions look up the
 * current GameManager when called and give JSON null when there is none. rulesState also reads the
 * static flags of RoadCheck, TriggerFront and TriggerBack, which belong to no single sensor.
 */
#include "game/rules/RulesModule.h"

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "game/rules/ArrowAnimation.h"
#include "game/rules/CarCollision.h"
#include "game/rules/CheckpointPoint.h"
#include "game/rules/FreeIconGames.h"
#include "game/rules/FreeManager.h"
#include "game/rules/GameManager.h"
#include "game/rules/LightGreen.h"
#include "game/rules/LightRed.h"
#include "game/rules/MoveForward.h"
#include "game/rules/MoveLeft.h"
#include "game/rules/MoveRight.h"
#include "game/rules/OnOffObject.h"
#include "game/rules/RoadCheck.h"
#include "game/rules/TriggerBack.h"
#include "game/rules/TriggerFront.h"

namespace game {

namespace {

const char* stateName(LevelOutcome::State state) {
    switch (state) {
        case LevelOutcome::State::Success: return "success";
        case LevelOutcome::State::Failure: return "failure";
        // Leaves the switch for the shared return, which also answers for a value outside the
        // named states.
        case LevelOutcome::State::Running: break;
    }
    return "running";
}

nlohmann::ordered_json outcomeState() {
    const GameManager* rules = GameManager::instance.get();
    if (!rules) return nullptr;
    const LevelOutcome& o = rules->outcome();
    // A braced list of pairs that start with a string becomes a JSON object, and ordered_json
    // keeps the members in the order written here.
    return {{"state", stateName(o.state)},
            {"panel", o.panel},
            {"reason", o.reasonKey.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(o.reasonKey)}};
}

nlohmann::ordered_json scoreState() {
    const GameManager* rules = GameManager::instance.get();
    if (!rules) return nullptr;
    return rules->score();
}

// The manager is checked first, so sensor flags left over from an earlier scene are not reported
// while no GameManager is live.
nlohmann::ordered_json rulesState() {
    const GameManager* rules = GameManager::instance.get();
    if (!rules) return nullptr;
    // timeLeft is the timer image's fillAmount, not a separate clock, and is null when the image
    // handle is empty.
    const engine::UiImage* fill = rules->timerImg.get();
    return {{"isCarHit", rules->isCarHit},
            {"isRedLight", rules->isRedLight},
            {"outOfRoad", RoadCheck::outOfRoad},
            {"bayFront", TriggerFront::isColliding},
            {"bayBack", TriggerBack::isColliding},
            {"updateControl", rules->updateControl},
            {"signalCount", rules->signalCount},
            {"trafficLightCount", rules->trafficLightCount},
            {"checkpointCount", rules->checkpointCount},
            {"timeLeft", fill ? nlohmann::ordered_json(fill->fillAmount) : nlohmann::ordered_json(nullptr)}};
}

}  // namespace

void RegisterRulesModule(engine::Runtime& runtime) {
    auto& types = runtime.types();
    GameManager::Register(types);
    LightGreen::Register(types);
    LightRed::Register(types);
    RoadCheck::Register(types);
    TriggerFront::Register(types);
    TriggerBack::Register(types);
    MoveForward::Register(types);
    MoveLeft::Register(types);
    MoveRight::Register(types);
    OnOffObject::Register(types);
    CheckpointPoint::Register(types);
    ArrowAnimation::Register(types);
    FreeIconGames::Register(types);
    FreeManager::Register(types);
    CarCollision::Register(types);
    // The functions themselves are handed over, not their results, so no GameManager has to exist
    // yet.
    runtime.automation().addField("outcome", outcomeState);
    runtime.automation().addField("score", scoreState);
    runtime.automation().addField("rules", rulesState);
}

}  // namespace game
