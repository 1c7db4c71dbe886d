/*
 * Runs the change from menu to driving scene as a routine spread over frames. The runtime is held
 * by reference, so it must outlive the routine.
 */
#include "game/flow/LoadGame.h"

#include "engine/core/Runtime.h"
#include "game/garage/Garage.h"
#include "game/shared/UIManager.h"

namespace game {

engine::Routine LoadDrivingScene(engine::Runtime& runtime) {
    if (UIManager* ui = UIManager::instance.get()) {
        if (engine::Object* panel = ui->loading.get()) panel->setActive(true);
    }
    std::shared_ptr<engine::SceneLoad> load = runtime.loadSceneAsync(kDrivingScene);
    if (Garage* garage = Garage::instance.get()) {
        garage->Save();
        garage->SaveGameData();
        garage->SetPersistentData();
    }
    // A failed load also ends the loop. The UI is looked up anew each frame, as it may vanish
    // between frames.
    while (!load->isDone && !load->failed) {
        if (UIManager* ui = UIManager::instance.get()) {
            if (engine::UiImage* fill = ui->loadingImg.get()) fill->fillAmount = load->progress;
        }
        co_await engine::Wait::endOfFrame();
    }
}

}  // namespace game
