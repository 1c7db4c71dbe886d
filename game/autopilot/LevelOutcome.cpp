/*
 * Works out how a level ended from two sources: the end panels are asked first, and the rules' own
 * flags decide when no panel settles it. Without the rules the level counts as running; without
 * the UI only the flags speak.
 */
#include "game/autopilot/LevelOutcome.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "game/driving/GameUIManager.h"
#include "game/flow/GameMode.h"
#include "game/rules/GameManager.h"

namespace game {

namespace {
bool panelShown(const GameUIManager& ui, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= ui.gameEndUI.size()) return false;
    const engine::Object* panel = ui.gameEndUI[static_cast<std::size_t>(index)].get();
    return panel && panel->activeInHierarchy();
}

std::string failureReason(const GameManager& rules) {
    // The order matters: a failed checkpoint level reads "time up" even when isCarHit is set, and
    // a hit outranks a red light.
    if (GameMode::gameType == GameMode::GameType::Checkpoint) return "time up";
    if (rules.isCarHit) return "crash";
    if (rules.isRedLight) return "red light";
    return "off road";
}
}  // namespace

LevelOutcome readLevelOutcome(const engine::Runtime& /*runtime*/) {
    LevelOutcome out;
    const GameManager* rules = GameManager::instance.get();
    // While updateControl is set the level still counts as running.
    if (!rules || rules->updateControl) return out;
    out.ended = true;
    const GameUIManager* ui = GameUIManager::instance.get();
    const bool failed = ui ? panelShown(*ui, 1) : false;
    const bool succeeded = ui && (panelShown(*ui, 2) || panelShown(*ui, 3) || panelShown(*ui, 4));
    // Panel 1 stands for failure and outranks panels 2 to 4 if both kinds are shown.
    if (succeeded && !failed) {
        out.success = true;
        return out;
    }
    // Without the panels the rules' own record of the ending decides.
    if (!failed && (rules->cpFinished || GameMode::gameType == GameMode::GameType::Drift)) {
        out.success = true;
        return out;
    }
    out.reason = failureReason(*rules);
    return out;
}

}  // namespace game
