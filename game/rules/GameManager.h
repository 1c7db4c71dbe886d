#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiImage.h"
#include "engine/vehicle/VehicleController.h"
#include "game/driving/ScoreKeeper.h"
#include "game/garage/GameData.h"
#include "game/garage/SavedRecords.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// How the level stands, for the automation state: which panel an ending showed and why.
struct LevelOutcome {
    enum class State { Running, Success, Failure };
    State state = State::Running;
    int panel = 0;           // the result panel shown; 0 while running
    std::string reasonKey;   // the text key of a failure; empty otherwise
};

// The driving scene's referee. When it starts it resets the level's counters, takes the level
// bonus and the car from the set-up and lists the checks of the current mode; once a frame,
// while the level runs, the checks end it in success or failure, pay the reward, unlock the
// next level, save the player record and show the result panel.
//
// The road sensors feed it by writing the flags and counters below directly; the signal
// counting of the controls and the drift counter, which stand below the rules, through
// ScoreKeeper. An ending sets `updateControl` to false and no check after it runs, not even
// later in the same frame: a car that crashes while standing in the bay has failed and is
// paid nothing.
class GameManager : public ScoreKeeper {
public:
    using Check = void (GameManager::*)();

    static inline engine::Handle<GameManager> instance;

    // The speed below which a car in the bay counts as standing, m/s along the ground.
    static constexpr float kStandstillMps = 0.01f;
    static constexpr float kDriftSeconds = 50.0f;
    static constexpr std::int32_t kDriftBonus = 100;

    bool isCarHit = false;     // career only: the car hit an obstacle or a traffic car
    bool isRedLight = false;   // the car ran a red light
    std::int32_t signalCount = 0;
    std::int32_t trafficLightCount = 0;  // green lights passed
    std::int32_t driftPoint = 0;
    std::int32_t checkpointCount = 0;
    std::int32_t levelBonus = 0;
    float timer = 0.0f;  // the level's total time in seconds; 0 once the time is up
    engine::Handle<engine::UiImage> timerImg;  // the countdown fill: 1 full, 0 time up
    bool cpFinished = false;
    bool updateControl = true;  // the per-frame checks run only while this holds
    // The player's car body lives in its controller.
    engine::Handle<engine::VehicleController> carRigidbody;
    GameData gameData;  // the last player record written by Save
    std::vector<Check> levelTypeDelegate;  // the per-frame checks, in order

    static void Register(engine::TypeRegistry& types);

    // A checkpoint marker was reached.
    void NextPoint();
    // Bound to a result-panel element in scene data: asks for the end-of-level advert.
    void ShowAds();

    void GameOverCareer();
    void LevelCompletedCareer();
    void CompletedCp();
    void GameOverCp();
    void StartTime();
    void CompletedDrift();
    std::int32_t CalculateCareerPoint() const;
    std::int32_t CalculateCpPoint() const;
    std::int32_t CalculateDriftPoint() const;
    // Writes the player record from the carried record.
    void Save();

    void AddSignalPoint() override { ++signalCount; }
    void AddDriftPoints(std::int32_t points) override { driftPoint += points; }
    std::int32_t DriftPoints() const override { return driftPoint; }

    // The car's speed along the ground, m/s; nothing without a car.
    std::optional<float> carSpeedMps() const;
    // What the current mode's formula would pay now (0 in Free).
    std::int32_t score() const;
    const LevelOutcome& outcome() const { return outcome_; }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void InitCheckpoint();
    void InitDrift();
    void showTimer();
    void hideSignalButtons();
    void setDriftTextShown(bool shown);
    void end(LevelOutcome::State state, int panel, std::string reasonKey = {});
    void setReason(const std::string& key);
    void pay(std::int32_t coins);
    // Null (with one warning) when the runtime has no settings store or data directory.
    SavedRecords* records();

    LevelOutcome outcome_;
    bool warnedNoStore_ = false;
};

}  // namespace game
