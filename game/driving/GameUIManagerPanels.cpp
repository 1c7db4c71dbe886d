// GameUIManager's pause panel, end panels and the ways out of the drive.
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "game/driving/AnchoredSlide.h"
#include "game/driving/GameUIManager.h"
#include "game/shared/PersistentData.h"

namespace game {

namespace {
constexpr int kMenuScene = 0;
constexpr double kBadgeDelaySeconds = 1.5;
constexpr float kBadgeSlideSeconds = 0.3f;
constexpr float kBadgeArrivedX = -75.0f;

// A label whose handle is empty is skipped, so a scene that lacks one line still gets the others.
void setLine(const engine::Handle<engine::Text>& line, const std::string& value) {
    if (engine::Text* t = line.get()) t->text = value;
}

// Counts that earn ten coins apiece read "3 x 10".
std::string timesTen(int count) { return std::to_string(count) + " x 10"; }
}  // namespace

// Gives nullptr for an index outside the list as well as for an empty handle, so callers have one
// pointer to test.
engine::Object* GameUIManager::panel(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= gameEndUI.size()) return nullptr;
    return gameEndUI[static_cast<std::size_t>(index)].get();
}

void GameUIManager::Pause() {
    engine::Object* pausePanel = panel(0);
    if (!pausePanel) return;
    pausePanel->setActive(true);
    if (engine::Object* canvas = controlCanvas.get()) canvas->setActive(false);
    if (auto* audio = runtime().service<engine::AudioSystem>()) audio->setPaused(true);
    // No separate pause flag is kept: Resume() recognises a paused game by this value.
    runtime().time().timeScale = 0.0f;
}

void GameUIManager::Resume() {
    engine::Object* pausePanel = panel(0);
    // At time scale 1 the call stops here. Otherwise it would bring the controls back under an end
    // panel, where ShowGameEndMenu() has hidden them while time runs on.
    if (!pausePanel || !(runtime().time().timeScale < 1.0f)) return;
    pausePanel->setActive(false);
    if (engine::Object* canvas = controlCanvas.get()) canvas->setActive(true);
    if (auto* audio = runtime().service<engine::AudioSystem>()) audio->setPaused(false);
    runtime().time().timeScale = 1.0f;
}

// Time scale and listener pause are global: whatever scene comes next must not inherit a pause.
void GameUIManager::loadScene(int buildIndex) {
    if (auto* audio = runtime().service<engine::AudioSystem>()) audio->setPaused(false);
    runtime().time().timeScale = 1.0f;
    runtime().loadScene(buildIndex);
}

void GameUIManager::MainMenu() { loadScene(kMenuScene); }

// Goes through loadScene() so that a restart chosen from the pause panel first puts time scale and
// sound back.
void GameUIManager::Restart() { loadScene(runtime().activeScene()); }

// The end panels run at time scale 1, so the reload path leaves time and sound alone.
void GameUIManager::NextLevelCareer() {
    PersistentData* data = PersistentData::instance.get();
    // The count is also the number of the last level. With a count of 10, level 9 moves on to 10
    // and level 10 leads to the menu, as does a missing PersistentData.
    if (!data || data->selectedCareerLevel >= data->careerLevelCount) {
        MainMenu();
        return;
    }
    // Raised before the reload, so the new number is already in place when the scene starts again.
    data->selectedCareerLevel += 1;
    runtime().reloadActiveScene();
}

void GameUIManager::NextLevelCp() {
    PersistentData* data = PersistentData::instance.get();
    // Same rule as for Career, but on the Checkpoint mode's own level and count, so progress in
    // one mode leaves the other alone.
    if (!data || data->selectedCheckpointLevel >= data->checkpointLevelCount) {
        MainMenu();
        return;
    }
    data->selectedCheckpointLevel += 1;
    runtime().reloadActiveScene();
}

// The controls are hidden even when the index has no panel.
void GameUIManager::ShowGameEndMenu(int index) {
    if (engine::Object* canvas = controlCanvas.get()) canvas->setActive(false);
    if (engine::Object* p = panel(index)) p->setActive(true);
}

bool GameUIManager::endPanelShown() const {
    // Starts at 1 because panel 0 is the pause panel, which does not mean the drive is over.
    for (int index = 1; index < static_cast<int>(gameEndUI.size()); ++index)
        if (engine::Object* p = panel(index); p && p->activeSelf()) return true;
    return false;
}

void GameUIManager::SetScores(int trafficLigth, int signal, int levelBonus, int total) {
    setLine(trafficLightTxt, timesTen(trafficLigth));
    setLine(signalTxt, timesTen(signal));
    setLine(bonusTxt, std::to_string(levelBonus));
    setLine(totalTxt, std::to_string(total));
    bringBadgeIfTripled();
}

void GameUIManager::SetScores(int collectedItem, int levelBonus, int total) {
    setLine(collectedItems, timesTen(collectedItem));
    setLine(bonusTxtCp, std::to_string(levelBonus));
    setLine(totalTxtCp, std::to_string(total));
    bringBadgeIfTripled();
}

// Drift points are printed as a plain number, without the "x 10" of the other two modes.
void GameUIManager::SetDriftScores(int driftPoint, int bonus, int total) {
    setLine(pointDrift, std::to_string(driftPoint));
    setLine(bonusTxtDrift, std::to_string(bonus));
    setLine(totalTxtDrift, std::to_string(total));
    bringBadgeIfTripled();
}

void GameUIManager::bringBadgeIfTripled() {
    const PersistentData* data = PersistentData::instance.get();
    // The flag only decides whether the badge comes in; the figures already written stay as they
    // were passed.
    if (data && data->is3x) startRoutine(Bring3x());
}

engine::Routine GameUIManager::Bring3x() {
    co_await engine::Wait::seconds(kBadgeDelaySeconds);
    // Looked up after the wait, because the badge may have gone during those 1.5 seconds.
    engine::RectTransform* badge = object3x.get();
    if (!badge) co_return;
    // Activated before the slide starts, so the movement can be seen. The InBack curve pulls back
    // a little before it heads for the target.
    badge->object().setActive(true);
    slideAnchoredX(runtime(), object3x, kBadgeArrivedX, kBadgeSlideSeconds, engine::EaseCurve::InBack);
}

}  // namespace game
