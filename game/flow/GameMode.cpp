/*
 * Turns menu choices into a game type and a load of the driving scene. The mode is left in the
 * static gameType and the level number in PersistentData, where InstantiateManager reads them when
 * it wakes, so both are written before LoadGame(). Career takes two steps: ModeCareer() only
 * slides the panel to the level list, and StartLevel() picks the level and loads. The other modes
 * load at once.
 */
#include "game/shared/GameMode.h"

#include <charconv>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/LoadGame.h"
#include "game/garage/Garage.h"
#include "game/shared/PersistentData.h"
#include "game/shared/SoundManager.h"
#include "game/shared/UIManager.h"
#include "game/shared/Utilities.h"

namespace game {

namespace {
constexpr int kPlayPanel = 1;
constexpr float kCareerListX = -1000.0f;

// With no UI manager or no such panel nothing moves, but the caller's mode change still stands.
void slidePlayPanel(float x) {
    UIManager* ui = UIManager::instance.get();
    if (!ui) return;
    if (engine::RectTransform* panel = ui->MenuPanel(kPlayPanel)) Utilities::MoveXLinear(*panel, x);
}
}  // namespace

void GameMode::Register(engine::TypeRegistry& types) {
    types.component<GameMode>("GameMode")
        .operation("ModeCareer", &GameMode::ModeCareer)
        .operation("CareerBack", &GameMode::CareerBack)
        .operation("ModeCheckpoint", &GameMode::ModeCheckpoint)
        .operation("ModeDrift", &GameMode::ModeDrift)
        .operation("ModeFree", &GameMode::ModeFree)
        .operation("StartLevel", &GameMode::StartLevel)
        .operation("LoadGame", &GameMode::LoadGame);
}

std::string_view GameMode::NameOf(GameType type) {
    switch (type) {
        case GameType::Career: return "Career";
        case GameType::Checkpoint: return "Checkpoint";
        case GameType::Drift: return "Drift";
        case GameType::Free: return "Free";
    }
    // Reached only by a value that matches no enumerator.
    return "Career";
}

// Accepts the text only if all of it is a number: "12" gives 12, while "12a", " 7", an empty name
// and a number too large for int give 0. A minus sign is accepted, so "-3" gives -3.
// InstantiateManager builds no career level for 0 or below.
int ParseLevelName(std::string_view name) {
    int value = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    if (error != std::errc() || end != name.data() + name.size() || name.empty()) return 0;
    return value;
}

void GameMode::ModeCareer() {
    gameType = GameType::Career;
    SoundManager::ButtonSound();
    slidePlayPanel(kCareerListX);
}

void GameMode::CareerBack() {
    slidePlayPanel(0.0f);
    SoundManager::ButtonSound();
}

void GameMode::ModeCheckpoint() {
    // While the purchase pop-up is up, the press is dropped whole: no mode change, no sound and no
    // load.
    if (UIManager::PurchasePopUpShown()) return;
    gameType = GameType::Checkpoint;
    if (PersistentData* data = PersistentData::instance.get()) {
        Garage* garage = Garage::instance.get();
        // Without a garage to ask, the first level is selected.
        data->selectedCheckpointLevel = garage ? garage->unlockedCheckpointLevel : 1;
    }
    SoundManager::ButtonSound();
    LoadGame();
}

void GameMode::ModeDrift() {
    if (UIManager::PurchasePopUpShown()) return;
    gameType = GameType::Drift;
    SoundManager::ButtonSound();
    LoadGame();
}

void GameMode::ModeFree() {
    if (UIManager::PurchasePopUpShown()) return;
    gameType = GameType::Free;
    SoundManager::ButtonSound();
    LoadGame();
}

void GameMode::StartLevel() {
    // The level number comes from name(), so renaming a level's object changes which level it
    // starts; "5" selects level 5.
    if (PersistentData* data = PersistentData::instance.get()) data->selectedCareerLevel = ParseLevelName(name());
    LoadGame();
}

void GameMode::LoadGame() { startRoutine(LoadDrivingScene(runtime())); }

}  // namespace game
