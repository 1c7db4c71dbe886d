#pragma once

#include <optional>
#include <string>

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/vehicle/VehicleController.h"
#include "game/flow/CheckpointData.h"
#include "game/flow/LevelData.h"
#include "game/flow/PlayerCars.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class VehicleStandardInput;

// Builds the driving scene for the current mode when the scene is created: the world, the
// level's own objects and parked cars, the finish or the checkpoint marker, and the player's
// car (named "Car") at the mode's start. Keeps what the level rules read afterwards.
//
// A selected level below 1, or beyond the level list, builds nothing for the mode (the latter
// with a warning naming the level); the car then starts at the origin.
class InstantiateManager : public engine::Component {
public:
    static inline engine::Handle<InstantiateManager> instance;

    // ---- set in the scene file
    std::shared_ptr<LevelData> levelData;
    std::shared_ptr<CheckpointData> checkpointData;
    std::shared_ptr<PlayerCars> playerCars;
    std::vector<std::shared_ptr<engine::Template>> maps;  // career and checkpoint worlds, in turn
    std::shared_ptr<engine::Template> driftMap;
    std::shared_ptr<engine::Template> freeMap;
    engine::Handle<engine::Object> trafficSpawner;
    std::shared_ptr<engine::Template> finishPrefab;  // "finish" in the scene file
    // The car is made this far above its start so its wheels settle onto the road.
    float carDropHeightM = 0.6f;

    // ---- set by the set-up
    engine::Handle<engine::Object> finish;  // the placed finish
    engine::Handle<engine::Object> world;
    engine::Handle<engine::Object> car;
    engine::Handle<engine::VehicleController> currentCar;
    // The car's physics body lives in its controller.
    engine::Handle<engine::VehicleController> carRigidbody;
    std::int32_t levelBonus = 0;
    float cpLevelTime = 0.0f;
    engine::Handle<engine::Object> cpIcon;
    glm::vec3 carPos{0.0f};
    glm::quat carRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 finishPos{0.0f};
    glm::quat finishRot{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Handle<VehicleStandardInput> vehicleInput;
    std::int32_t careerLevelIndex = -1;
    std::int32_t checkpointLevelIndex = -1;
    std::int32_t freeStartIndex = -1;  // which of the five free starts was drawn; -1 outside Free

    static void Register(engine::TypeRegistry& types);

    // Moves the marker to checkpoint `index` of the current level; its rotation stays.
    // An index outside the level's checkpoints is ignored.
    void SetCpTransform(int index);
    std::int32_t GetCpCount() const;

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void careerSetUp(int selectedLevel);
    void checkpointSetUp(int selectedLevel);
    void driftSetUp();
    void freeSetUp();
    void commonSetUp(int carIndex);
    // Logs why the level cannot be played and marks it refused; false when there is no problem.
    bool refuse(const std::string& level, const std::optional<std::string>& problem);
    bool levelRefused_ = false;
    engine::Object* copy(const std::shared_ptr<engine::Template>& source, const glm::vec3& position,
                         const glm::quat& rotation, const char* what);
    const CheckpointLevels* currentCheckpointLevel() const;
    const std::shared_ptr<engine::Template>* mapFor(int levelIndex) const;
};

}  // namespace game
