#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiImage.h"
#include "engine/vehicle/VehicleController.h"
#include "game/garage/GameData.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The driving scene's referee. When it starts it resets the level's counters, takes the level
// bonus and the car from the set-up and lists the checks of the current mode; once a frame,
// while the level runs, the checks end it in success or failure, pay the reward, unlock the
// next level, save the player record and show the result panel.
//
// The road sensors, the signal counting of the controls and the drift counter feed it by
// writing the flags and counters below directly.
class GameManager : public engine::Component {
public:
    static inline engine::Handle<GameManager> instance;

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
    std::vector<std::function<void()>> levelTypeDelegate;  // the per-frame checks, in order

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
    void Save();

protected:
    void awake() override;
    void onDestroy() override;
};

}  // namespace game
