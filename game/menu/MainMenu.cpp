/*
 * Slides the menu panels in and out, turns the menu camera for the garage, and remembers where the
 * player is in currentMenu and isInStore. OpenPanel sets currentMenu, and Back later compares it
 * with the garage panel to choose the way out. The store can be entered in two ways: BuyCoin opens
 * it like any other panel, while GoToStore shows it in place of the garage panel and leaves
 * currentMenu as it was. Panels are fetched from UIManager by index and may be null, in which case
 * their move is skipped.
 */
#include "game/menu/MainMenu.h"

#include "engine/core/FrameSettings.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenTargets.h"
#include "game/ads/ADManager.h"
#include "game/garage/Garage.h"
#include "game/menu/Options.h"
#include "game/shared/SoundManager.h"
#include "game/shared/UIManager.h"
#include "game/shared/Utilities.h"

namespace game {

namespace {
constexpr float kPanelOutRightX = 1000.0f;
constexpr float kPanelOutLeftX = -1000.0f;
constexpr float kGarageYawDegrees = -15.0f;
constexpr float kGarageTurnSeconds = 0.7f;
constexpr float kReturnTurnSeconds = 1.0f;

// Gives nullptr when no UIManager is alive, so callers test the result before moving it.
engine::RectTransform* panel(int index) {
    UIManager* ui = UIManager::instance.get();
    return ui ? ui->MenuPanel(index) : nullptr;
}

}  // namespace

void MainMenu::Register(engine::TypeRegistry& types) {
    types.component<MainMenu>("MainMenu")
        .field("carsParent", &MainMenu::carsParent)
        .field("mainCamera", &MainMenu::mainCamera)
        .field("currentMenu", &MainMenu::currentMenu)
        .field("isInStore", &MainMenu::isInStore)
        .operation("Play", &MainMenu::Play)
        .operation("GarageMenu", &MainMenu::GarageMenu)
        .operation("Options", &MainMenu::Options)
        .operation("BuyCoin", &MainMenu::BuyCoin)
        .operation("Gift", &MainMenu::Gift)
        .operation("Info", &MainMenu::Info)
        .operation("Back", &MainMenu::Back)
        .operation("GoToStore", &MainMenu::GoToStore)
        .operation("BackFromStore", &MainMenu::BackFromStore);
}

void MainMenu::awake() {
    if (instance && instance.get() != this) {
        runtime().destroy(object());
    } else {
        instance = this;
        TakeCharge();
    }
    isInStore = false;
    if (auto* frames = runtime().service<engine::FrameSettings>()) frames->vSyncCount = 0;
}

void MainMenu::start() {
    Options::ApplyStoredVolume(runtime());
    // The automatic advert runs only while driving; coming back to the menu rearms its full period.
    ADManager::Instance(runtime()).AutoAdStop();
}

// This runs for a rejected duplicate too, which is harmless to the first menu: LetGo clears the
// door only when this object holds it.
void MainMenu::onDestroy() { LetGo(); }

void MainMenu::TurnCamera(float yawDegrees, float seconds) {
    engine::Object* camera = mainCamera.get();
    if (!camera) return;
    // Only the yaw is to change, so the present pitch and roll are read back and passed on as part
    // of the goal. The glm call answers in radians, while the goal is kept in degrees.
    glm::vec3 euler = glm::degrees(glm::eulerAngles(camera->transform().localRotation));
    glm::vec3 to{euler.x, yawDegrees, euler.z};
    auto* driver = runtime().service<engine::TweenDriver>();
    // With no tween driver the camera takes the final angle at once, so the panel still gets the
    // right view.
    if (!driver) {
        camera->transform().localRotation = glm::quat(glm::radians(to));
        return;
    }
    engine::TweenDef def;
    def.durationSeconds = seconds;
    def.curve = engine::EaseCurve::InOutExpo;
    engine::tweenLocalEuler(driver->tweens(), *camera, to, def);
}

void MainMenu::OpenPanel(int index) {
    engine::RectTransform* opened = panel(index);
    currentMenu = opened;
    // The garage needs the cars in sight and the camera turned to them; the other panels hide the
    // cars until ReturnToMainPanel shows them again.
    if (index == kGaragePanel) {
        TurnCamera(kGarageYawDegrees, kGarageTurnSeconds);
    } else {
        setActive(carsParent, false);
    }
    if (engine::RectTransform* main = panel(kMainPanel)) Utilities::MoveXLinearOut(*main, kPanelOutLeftX);
    if (opened) Utilities::MoveXLinear(*opened, 0.0f);
    if (index == kGiftsPanel) {
        if (UIManager* ui = UIManager::instance.get()) setActive(ui->notification, false);
    }
    SoundManager::ButtonSound();
}

// Undoes what OpenPanel did to the scene and the main panel. The panel being left is not moved
// here, so Back has to slide it out itself.
void MainMenu::ReturnToMainPanel() {
    TurnCamera(0.0f, kReturnTurnSeconds);
    if (Garage* garage = Garage::instance.get()) garage->UpdateCurrentCarAtMenu();
    setActive(carsParent, true);
    if (engine::RectTransform* main = panel(kMainPanel)) Utilities::MoveXLinear(*main, 0.0f);
}

void MainMenu::Back() {
    SoundManager::ButtonSound();
    engine::RectTransform* open = currentMenu.get();
    engine::RectTransform* garage = panel(kGaragePanel);
    // The first test matters when both pointers are null: they would compare equal, and open is
    // dereferenced below.
    if (open && open == garage) {
        // From a store reached through the garage, Back takes two presses to get to the main
        // panel: the first clears isInStore and shows the garage again, the second leaves the
        // garage.
        if (isInStore) {
            BackFromStore();
        } else {
            ReturnToMainPanel();
            Utilities::MoveXLinearOut(*open, kPanelOutRightX);
            if (UIManager* ui = UIManager::instance.get()) Utilities::HideButtonsForBack(ui->garageTopButtons);
        }
        // Both ways out save, the step from the store back to the garage as well as leaving the
        // garage itself.
        if (Garage* g = Garage::instance.get()) {
            g->SaveCarData();
            g->SaveGameData();
        }
        return;
    }
    ReturnToMainPanel();
    // With no panel recorded as open, the main panel is still brought back and there is nothing to
    // slide out.
    if (open) Utilities::MoveXLinearOut(*open, kPanelOutRightX);
}

// currentMenu is not touched, so when the call comes from the garage, Back still sees the garage
// panel as open and returns through BackFromStore.
void MainMenu::GoToStore() {
    isInStore = true;
    setActive(carsParent, false);
    // The garage panel is switched off where it stands rather than slid away, so BackFromStore
    // only has to switch it on again.
    if (engine::RectTransform* garage = panel(kGaragePanel)) garage->object().setActive(false);
    if (engine::RectTransform* store = panel(kStorePanel)) Utilities::MoveXLinear(*store, 0.0f);
}

void MainMenu::BackFromStore() {
    isInStore = false;
    setActive(carsParent, true);
    if (engine::RectTransform* garage = panel(kGaragePanel)) garage->object().setActive(true);
    if (engine::RectTransform* store = panel(kStorePanel)) Utilities::MoveXLinearOut(*store, kPanelOutRightX);
}

}  // namespace game
