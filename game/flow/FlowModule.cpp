/*
 * Registers the component and asset types of the game flow and publishes three state fields for
 * automation. The fields are given as functions, not values: each looks up its source when it is
 * called, so the objects behind them need not exist at registration. Where the carried record or
 * the set-up is absent, its function returns JSON null.
 */
#include "game/flow/FlowModule.h"

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "game/flow/CheckpointData.h"
#include "game/flow/InstantiateManager.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelListCell.h"
#include "game/flow/LevelListScreen.h"
#include "game/flow/PlayerCars.h"
#include "game/shared/GameMode.h"
#include "game/shared/PersistentData.h"

namespace game {

namespace {
nlohmann::ordered_json persistentDataState() {
    PersistentData* d = PersistentData::instance.get();
    if (!d) return nullptr;
    // The braces become a JSON object only because each entry is a pair starting with a string. An
    // entry of another shape would turn the whole result into an array. The ordered type keeps the
    // keys in the order written here.
    return {{"careerLevelCount", d->careerLevelCount},
            {"checkpointLevelCount", d->checkpointLevelCount},
            {"playerCoin", d->playerCoin},
            {"ownedCarIndex", d->ownedCarIndex},
            {"currentCarWheelIndex", d->currentCarWheelIndex},
            {"currentCarColorIndex", d->currentCarColorIndex},
            {"unlockedCareer", d->unlockedCareer},
            {"unlockedCheckpoint", d->unlockedCheckpoint},
            {"selectedCareerLevel", d->selectedCareerLevel},
            {"selectedCheckpointLevel", d->selectedCheckpointLevel},
            {"isEngineUpgraded", d->isEngineUpgraded},
            {"isBrakeUpgraded", d->isBrakeUpgraded},
            {"isHandlingUpgraded", d->isHandlingUpgraded},
            {"isRemovedAds", d->isRemovedAds},
            {"is3x", d->is3x}};
}

// Reports what InstantiateManager holds. `world` is the name of the built world, or null when none
// was built; `finish` and `cpIcon` are reduced to whether the object is there.
nlohmann::ordered_json levelSetUpState() {
    InstantiateManager* m = InstantiateManager::instance.get();
    if (!m) return nullptr;
    return {{"careerLevelIndex", m->careerLevelIndex},
            {"checkpointLevelIndex", m->checkpointLevelIndex},
            {"freeStartIndex", m->freeStartIndex},
            {"levelBonus", m->levelBonus},
            {"cpLevelTime", m->cpLevelTime},
            {"cpCount", m->GetCpCount()},
            {"world", m->world ? nlohmann::ordered_json(m->world->name) : nullptr},
            {"finish", static_cast<bool>(m->finish)},
            {"cpIcon", static_cast<bool>(m->cpIcon)}};
}
}  // namespace

void RegisterFlowModule(engine::Runtime& runtime) {
    auto& types = runtime.types();
    PersistentData::Register(types);
    GameMode::Register(types);
    LevelListCell::Register(types);
    LevelListScreen::Register(types);
    LevelData::Register(types);
    CheckpointData::Register(types);
    PlayerCars::Register(types);
    InstantiateManager::Register(types);
    // gameType is static, so this field needs no instance and has a name to give in each scene.
    // NameOf() returns a view, which is copied into a string for the JSON value.
    runtime.automation().addField("gameType", [] { return nlohmann::ordered_json(std::string(GameMode::NameOf(GameMode::gameType))); });
    runtime.automation().addField("persistentData", persistentDataState);
    runtime.automation().addField("levelSetUp", levelSetUpState);
}

}  // namespace game
