/*
 * Gives the rules tests a small level that they can set up, run frame by frame and inspect.
 * buildScene makes a new runtime with the record, interface and set-up, and startRules then adds
 * the referee and runs one frame; startLevel does both. Tests change the parts through the
 * pointers kept here and read results from the panels, the record, the log or the store. The
 * sensor flags, the ad state and the game mode are static and outlive a runtime, so they are reset
 * around each test.
 */
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/vehicle/VehicleController.h"
#include "game/ads/ADManager.h"
#include "game/ads/AdsModule.h"
#include "game/driving/ArrowControl.h"
#include "game/driving/DrivingModule.h"
#include "game/driving/GameUIManager.h"
#include "game/driving/Steering.h"
#include "game/driving/VehicleStandardInput.h"
#include "game/flow/CheckpointData.h"
#include "game/shared/GameMode.h"
#include "game/flow/InstantiateManager.h"
#include "game/shared/PersistentData.h"
#include "game/rules/GameManager.h"
#include "game/rules/RoadCheck.h"
#include "game/rules/RulesModule.h"
#include "game/rules/TriggerBack.h"
#include "game/rules/TriggerFront.h"
#include "game/world/WorldTypes.h"
#include "tests/game/driving/SharedControls.h"
#include "tests/game/flow/GameFixture.h"

namespace game::testing {

// What the menu carried into the level, and the level the set-up built.
struct LevelDef {
    GameMode::GameType mode = GameMode::GameType::Career;
    // Equal selected and unlocked numbers mean the newest level, which earns its bonus. A lower
    // selected number makes it a replay.
    int selectedLevel = 1;
    int unlockedLevel = 1;
    // One past this is the highest number a finished career level unlocks, so 5 leads to 6.
    int levelCount = 5;
    bool is3x = false;
    int coins = 0;
    int levelBonus = 100;
    float cpLevelTimeSeconds = 60.0f;
    // Placed 30 m apart along z, starting at z = 30.
    int checkpoints = 3;
};

// A driving scene built in code around the rules: flat ground, the player's car, the set-up's
// values, a marker, a finish and an interface with every panel and line the rules write to.
// The records live in a fresh settings store, as in the game.
class RulesTest : public GameTest {
protected:
    std::vector<std::string> lines;  // every log line
    // These pointers are borrowed from the runtime. Another buildScene replaces all of them but
    // rules, which stays stale until startRules runs.
    PersistentData* record = nullptr;
    GameUIManager* ui = nullptr;
    InstantiateManager* setUp = nullptr;
    engine::Object* carObject = nullptr;
    engine::VehicleController* car = nullptr;
    engine::Object* marker = nullptr;
    engine::Object* finish = nullptr;
    GameManager* rules = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        // Warnings and worse go into both lists: lines serves logged(), and warnings belongs to
        // the base fixture.
        log.setCapture([this](engine::LogLevel level, std::string_view text) {
            lines.emplace_back(text);
            if (level >= engine::LogLevel::Warning) warnings.emplace_back(text);
        });
        clearSharedValues();
    }
    void TearDown() override {
        // The base goes first, so anything its teardown writes to the static values is wiped by
        // the clearing that follows.
        GameTest::TearDown();
        clearSharedValues();
        // Reset here because clearSharedValues leaves the mode alone, and a later test may build
        // its scene without choosing one.
        GameMode::gameType = GameMode::GameType::Career;
    }
    static void clearSharedValues() {
        game::testing::releaseSharedControls();
        RoadCheck::outOfRoad = false;
        TriggerFront::isColliding = TriggerBack::isColliding = false;
        ADManager::BeginRun();
    }

    // The scene without the rules, for tests that place sensors first.
    void buildScene(const LevelDef& def = {}) {
        // The runtime, its physics and the registered types have to be there before the objects
        // below can be given their components.
        makeRuntime();
        runtime->addSystem(std::make_unique<engine::PhysicsSystem>());
        engine::registerPhysicsTypes(runtime->types());
        engine::registerVehicleTypes(runtime->types());
        registerWorldTypes(runtime->types());
        RegisterDrivingModule(*runtime);
        RegisterAdsModule(*runtime);
        RegisterRulesModule(*runtime);
        // Static, and set ahead of the objects so that whatever reads the mode on creation or
        // start sees the right one.
        GameMode::gameType = def.mode;

        record = &runtime->createObject("Record").addComponent<PersistentData>();
        // Career and checkpoint fields get the same numbers, so one LevelDef serves either mode.
        record->careerLevelCount = record->checkpointLevelCount = def.levelCount;
        record->selectedCareerLevel = record->selectedCheckpointLevel = def.selectedLevel;
        record->unlockedCareer = record->unlockedCheckpoint = def.unlockedLevel;
        record->is3x = def.is3x;
        record->playerCoin = def.coins;
        // Not the zero of a default value, so a test can tell that the field really went through a
        // save.
        record->ownedCarIndex = 2;

        engine::Object& ground = runtime->createObject("Ground");
        auto& box = ground.addComponent<engine::Collider>();
        box.size = {400.0f, 1.0f, 400.0f};
        // The box is 1 m thick and centred half a metre down, which puts its top at y = 0.
        box.center = {0.0f, -0.5f, 0.0f};

        makeInterface();
        makeLevel(def);
    }

    // The whole level: the rules start in the first frame.
    void startLevel(const LevelDef& def = {}) {
        buildScene(def);
        startRules();
    }
    void startRules() {
        rules = &runtime->createObject("Rules").addComponent<GameManager>();
        // The referee starts in this frame, so a flag raised before the call is met by its
        // start-up and not by a running level.
        frame();
    }

    engine::Text& addText(const std::string& name, engine::Object* parent) {
        return runtime->createObject(name, parent).addComponent<engine::Text>();
    }

    void makeInterface() {
        engine::Object& gameUi = runtime->createObject("GameUI");
        ui = &gameUi.addComponent<GameUIManager>();
        engine::Object& controls = runtime->createObject("Controls");
        ui->controlCanvas = controls;
        engine::Object& panels = runtime->createObject("Panels");
        // The order fixes the numbers that panel() and panelShown() take: 1 is the failure panel,
        // 2 the career, 3 the checkpoint and 4 the drift success.
        for (const char* name : {"Pause", "GameOver", "CareerComplete", "CheckpointComplete", "DriftComplete"}) {
            engine::Object& panel = runtime->createObject(name, &panels);
            // All begin hidden, so a visible panel was opened by the level.
            panel.setActive(false);
            ui->gameEndUI.emplace_back(panel);
        }
        ui->gameOverReason = addText("Reason", panel(1));
        ui->trafficLightTxt = addText("Lights", panel(2));
        ui->signalTxt = addText("Signals", panel(2));
        ui->bonusTxt = addText("Bonus", panel(2));
        ui->totalTxt = addText("Total", panel(2));
        ui->collectedItems = addText("Collected", panel(3));
        ui->bonusTxtCp = addText("Bonus", panel(3));
        ui->totalTxtCp = addText("Total", panel(3));
        ui->pointDrift = addText("Drift", panel(4));
        ui->bonusTxtDrift = addText("Bonus", panel(4));
        ui->totalTxtDrift = addText("Total", panel(4));
        ui->driftText = addText("DriftCounter", &controls);
        engine::Object& timer = runtime->createObject("Timer", &controls);
        timer.addComponent<engine::UiImage>();
        // The timer and its child each carry an image. Tests reach the countdown through the
        // referee's own timerImg, not through these objects.
        runtime->createObject("Fill", &timer).addComponent<engine::UiImage>();
        timer.setActive(false);
        ui->timer = timer;
        // Walks over the addresses of the two interface fields, so one body can fill both and pick
        // the object's name by comparing addresses.
        for (auto* prompt : {&ui->moveForwardRect, &ui->moveRightLeftRect}) {
            auto& rect = runtime->createObject(prompt == &ui->moveForwardRect ? "MoveForward" : "MoveRightLeft", &controls)
                             .addComponent<engine::RectTransform>();
            // The resting height, to which the go-straight prompt returns after its zone. While
            // shown it sits at -10.
            rect.anchoredPosition.y = 100.0f;
            *prompt = rect;
        }
        ui->signalLeftButton = runtime->createObject("SignalLeft", &controls).addComponent<engine::Button>();
        ui->signalRightButton = runtime->createObject("SignalRight", &controls).addComponent<engine::Button>();
    }

    void makeLevel(const LevelDef& def) {
        setUp = &runtime->createObject("Level").addComponent<InstantiateManager>();
        setUp->levelBonus = def.levelBonus;
        setUp->cpLevelTime = def.cpLevelTimeSeconds;
        auto checkpoints = std::make_shared<CheckpointData>();
        CheckpointLevels level;
        for (int i = 0; i < def.checkpoints; ++i) {
            Placement p;
            // Three checkpoints land at z = 30, 60 and 90, ahead of the car at the origin.
            p.position = {0.0f, 0.0f, 30.0f * float(i + 1)};
            level.cpPositions.push_back(p);
        }
        checkpoints->cpLevels.push_back(level);
        setUp->checkpointData = checkpoints;
        // Selects the single level pushed above, and must stay within cpLevels.
        setUp->checkpointLevelIndex = 0;

        marker = &runtime->createObject("Marker");
        // The marker begins on the first checkpoint, or at the origin when the level has none,
        // since indexing an empty list would be undefined.
        marker->transform().setPosition(level.cpPositions.empty() ? glm::vec3(0.0f) : level.cpPositions[0].position);
        setUp->cpIcon = *marker;
        finish = &runtime->createObject("Finish");
        setUp->finish = *finish;

        carObject = &runtime->createObject("Car");
        carObject->tag = "Player";
        // Set a little above the ground, so the car drops onto its wheels and needs some frames
        // before it is still.
        carObject->transform().setPosition({0.0f, 0.6f, 0.0f});
        car = &carObject->addComponent<engine::VehicleController>();
        // Both fields refer to the one controller, as the car and as its body.
        setUp->currentCar = setUp->carRigidbody = *car;
    }

    // The index is not range-checked and must be 0 to 4. It needs makeInterface to have run.
    engine::Object* panel(int index) { return ui->gameEndUI[std::size_t(index)].get(); }
    bool panelShown(int index) { return panel(index)->activeSelf(); }
    // Returns -1, which no real fill amount takes, when the referee holds no timer image.
    float fill() { return rules->timerImg ? rules->timerImg->fillAmount : -1.0f; }

    void frame(int count = 1) { GameTest::frame(count); }
    // Whole 1/60 s frames for `s` seconds of game time.
    void runSeconds(double s) { frame(static_cast<int>(std::lround(s * 60.0))); }

    // The car brought to rest on its brakes.
    void settleCar() {
        // Nothing here lets the brake go again, so a test that wants to drive off should let the
        // car settle in some other way.
        car->setBrakeInput(1.0f);
        runSeconds(3.0);
    }
    void setCarVelocity(glm::vec3 v) {
        auto* physics = runtime->service<engine::PhysicsSystem>();
        // Writes straight to the physics body, so the speed can be read at once. The next frame's
        // step may already change it.
        physics->world().setLinearVelocity(car->vehicle()->body(), v);
    }
    bool logged(const std::string& line) const {
        // Compares whole lines, so a text that merely contains the wanted words does not count.
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
    // The player record as stored, read back through the save library.
    GameData storedRecord() { return saved->readGameData(GameData{}); }
};

}  // namespace game::testing
