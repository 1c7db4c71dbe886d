/*
 * Builds the driving scene for the chosen mode. awake() runs one set-up per game type, which
 * places the world and fills carPos and carRot, and then commonSetUp() creates the player's car
 * there and points the cameras at it. start() wires the reset button for checkpoint levels, and
 * SetCpTransform() and GetCpCount() serve the running level from the same data. Level numbers
 * count from 1 in PersistentData and from 0 in this class. A missing template is logged or
 * skipped, and the rest of the set-up goes on.
 */
#include "game/flow/InstantiateManager.h"

#include <array>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/CarCameraController.h"
#include "game/driving/GameUIManager.h"
#include "game/driving/VehicleStandardInput.h"
#include "game/shared/GameMode.h"
#include "game/shared/PersistentData.h"

namespace game {

namespace {

// A turn about the vertical y axis: 0 leaves an object as it is, 180 turns it to face the opposite
// way.
glm::quat headingRotation(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); }

struct Start {
    glm::vec3 position;
    float headingDegrees;
};
// The drift lot's start, and the free town's five; the worlds carry the same places as spawns.
constexpr Start kDriftStart{{-138.0f, 0.0f, 163.0f}, 180.0f};
// freeSetUp() takes the number of starts from this table, so a new row joins the draw without
// further changes once the array's size is raised.
constexpr std::array<Start, 5> kFreeStarts{{
    {{-110.0f, 0.0f, 30.0f}, -90.0f},
    {{257.0f, 0.0f, 115.0f}, 180.0f},
    {{264.0f, 0.0f, 254.0f}, 90.0f},
    {{182.0f, 0.0f, 278.0f}, 90.0f},
    {{72.0f, 0.0f, 155.0f}, 180.0f},
}};

// The constructor takes w first, so this is the identity rotation.
const glm::quat kUnrotated{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

void InstantiateManager::Register(engine::TypeRegistry& types) {
    types.component<InstantiateManager>("InstantiateManager")
        .field("levelData", &InstantiateManager::levelData)
        .field("checkpointData", &InstantiateManager::checkpointData)
        .field("playerCars", &InstantiateManager::playerCars)
        .field("maps", &InstantiateManager::maps)
        .field("driftMap", &InstantiateManager::driftMap)
        .field("freeMap", &InstantiateManager::freeMap)
        .field("trafficSpawner", &InstantiateManager::trafficSpawner)
        .field("finish", &InstantiateManager::finishPrefab)
        .field("carDropHeightM", &InstantiateManager::carDropHeightM)
        .field("levelBonus", &InstantiateManager::levelBonus)
        .field("cpLevelTime", &InstantiateManager::cpLevelTime)
        .field("carPos", &InstantiateManager::carPos)
        .field("carRot", &InstantiateManager::carRot)
        .field("finishPos", &InstantiateManager::finishPos)
        .field("finishRot", &InstantiateManager::finishRot)
        .field("careerLevelIndex", &InstantiateManager::careerLevelIndex)
        .field("checkpointLevelIndex", &InstantiateManager::checkpointLevelIndex)
        .field("freeStartIndex", &InstantiateManager::freeStartIndex);
}

void InstantiateManager::awake() {
    // Set without a check, so the newest manager takes over from an earlier one.
    instance = engine::Handle<InstantiateManager>(this);
    const PersistentData* data = PersistentData::instance.get();
    switch (GameMode::gameType) {
        // With no carried record the level is -1, which builds no level; the car set-up below
        // still runs, with car 0.
        case GameMode::GameType::Career: careerSetUp(data ? data->selectedCareerLevel : -1); break;
        case GameMode::GameType::Checkpoint: checkpointSetUp(data ? data->selectedCheckpointLevel : -1); break;
        case GameMode::GameType::Drift: driftSetUp(); break;
        case GameMode::GameType::Free: freeSetUp(); break;
    }
    // Has to come after the mode's set-up, which fills the carPos and carRot used here. It also
    // runs when the level was refused, and the car then goes to whatever those fields held before.
    commonSetUp(data ? data->ownedCarIndex : 0);
}

void InstantiateManager::onDestroy() {
    // A newer manager may already have taken over the handle, and the old one must not clear it on
    // its way out.
    if (instance.get() == this) instance.reset();
}

// Places one template. A missing template gives a warning with `what` in it and a null result, so
// callers check the result before using the object.
engine::Object* InstantiateManager::copy(const std::shared_ptr<engine::Template>& source, const glm::vec3& position,
                                         const glm::quat& rotation, const char* what) {
    if (!source) {
        runtime().log().warning(std::string("level set-up: no ") + what + " to place");
        return nullptr;
    }
    return runtime().instantiate(*source, position, rotation);
}

const std::shared_ptr<engine::Template>* InstantiateManager::mapFor(int levelIndex) const {
    if (maps.empty()) return nullptr;
    // Levels share the maps in rotation: with 3 maps, level index 7 uses map 7 % 3 = 1. The index
    // must not be negative, since the cast would make it huge; both callers return before that.
    return &maps[static_cast<std::size_t>(levelIndex) % maps.size()];
}

void InstantiateManager::careerSetUp(int selectedLevel) {
    const int k = selectedLevel - 1;
    // Stored before the checks, so a refused selection stays visible: level 0 is kept as -1, and a
    // level past the end keeps its index too.
    careerLevelIndex = k;
    // No level selected is a quiet exit, unlike a level beyond the list, which is logged.
    if (k < 0) return;
    const int count = levelData ? static_cast<int>(levelData->levels.size()) : 0;
    if (k >= count) {
        runtime().log().warning("level set-up: career level " + std::to_string(selectedLevel) +
                                " is not in the level list (" + std::to_string(count) + " levels); nothing is built");
        return;
    }
    const Levels& level = levelData->levels[static_cast<std::size_t>(k)];
    levelBonus = level.levelBonus;
    if (const auto* map = mapFor(k)) world = copy(*map, glm::vec3(0.0f), kUnrotated, "world");
    // Tested here because a level may do without its own prefab, and copy() would log a warning
    // for it.
    if (level.levelPrefab) copy(level.levelPrefab, glm::vec3(0.0f), kUnrotated, "level");
    for (const LevelCar& parked : level.levelCars) {
        const int index = parked.levelCarIndex;
        // A parked car with a bad index is logged and left out; the others are still placed.
        if (index < 0 || index >= static_cast<int>(levelData->levelCars.size())) {
            runtime().log().warning("level set-up: career level " + std::to_string(selectedLevel) + " names level car " +
                                    std::to_string(index) + ", which does not exist");
            continue;
        }
        copy(levelData->levelCars[static_cast<std::size_t>(index)], parked.pos.position, parked.pos.rotation,
             "level car");
    }
    carPos = level.carPosition.position;
    carRot = level.carPosition.rotation;
    finishPos = level.finishPos.position;
    finishRot = level.finishPos.rotation;
    if (engine::Object* placed = copy(finishPrefab, finishPos, finishRot, "finish")) {
        // Switches the finish on even if its template was saved inactive.
        placed->setActive(true);
        finish = engine::Handle<engine::Object>(placed);
    }
}

void InstantiateManager::checkpointSetUp(int selectedLevel) {
    const int k = selectedLevel - 1;
    // Kept even when the level is refused below, which is why currentCheckpointLevel() checks the
    // range again.
    checkpointLevelIndex = k;
    if (k < 0) return;
    const int count = checkpointData ? static_cast<int>(checkpointData->cpLevels.size()) : 0;
    if (k >= count) {
        runtime().log().warning("level set-up: checkpoint level " + std::to_string(selectedLevel) +
                                " is not in the level list (" + std::to_string(count) + " levels); nothing is built");
        return;
    }
    const CheckpointLevels& level = checkpointData->cpLevels[static_cast<std::size_t>(k)];
    levelBonus = level.levelBonus;
    cpLevelTime = level.levelTime;
    if (const auto* map = mapFor(k)) world = copy(*map, glm::vec3(0.0f), kUnrotated, "world");
    if (level.levelPrefab) copy(level.levelPrefab, glm::vec3(0.0f), kUnrotated, "level");
    if (!level.cpPositions.empty()) {
        // Only one marker is made, at the first checkpoint; SetCpTransform() moves it on from
        // there. It uses the checkpoint's position but not its rotation.
        if (engine::Object* marker = copy(checkpointData->cpIconPrefab, level.cpPositions.front().position, kUnrotated,
                                          "checkpoint marker"))
            cpIcon = engine::Handle<engine::Object>(marker);
    } else {
        runtime().log().warning("level set-up: checkpoint level " + std::to_string(selectedLevel) +
                                " has no checkpoints");
    }
    carPos = level.carPosition.position;
    carRot = level.carPosition.rotation;
}

void InstantiateManager::driftSetUp() {
    world = copy(driftMap, glm::vec3(0.0f), kUnrotated, "drift world");
    carPos = kDriftStart.position;
    carRot = headingRotation(kDriftStart.headingDegrees);
    // The scene's traffic spawner is switched off for drifting; the other modes leave it as it is.
    if (engine::Object* traffic = trafficSpawner.get()) traffic->setActive(false);
}

void InstantiateManager::freeSetUp() {
    world = copy(freeMap, glm::vec3(0.0f), kUnrotated, "free world");
    // The result is used directly as a table index, so with 5 starts it has to lie between 0 and
    // 4, which relies on range() leaving out its upper bound. It is kept in a field so the drawn
    // start can be reported.
    freeStartIndex = runtime().random().range(0, static_cast<int>(kFreeStarts.size()));
    const Start& start = kFreeStarts[static_cast<std::size_t>(freeStartIndex)];
    carPos = start.position;
    carRot = headingRotation(start.headingDegrees);
}

void InstantiateManager::commonSetUp(int carIndex) {
    // The second argument is the name of the wanted template; a null result, or no car list at
    // all, ends the set-up without a car, and `car` is not assigned.
    std::shared_ptr<engine::Template> source = playerCars ? playerCars->carTemplate(carIndex, "Car") : nullptr;
    if (!source) {
        runtime().log().warning("level set-up: no player car " + std::to_string(carIndex));
        return;
    }
    // The car is created carDropHeightM above the start: with carPos at y = 0 and a height of 0.5
    // it appears at y = 0.5. carPos itself stays unchanged.
    engine::Object* made = runtime().instantiate(*source, carPos + glm::vec3(0.0f, carDropHeightM, 0.0f), carRot);
    if (!made) return;
    car = engine::Handle<engine::Object>(made);
    currentCar = engine::Handle<engine::VehicleController>(made->getComponent<engine::VehicleController>());
    // Both handles refer to the same vehicle controller, and both are empty if the car has none.
    carRigidbody = currentCar;
    // The scene's camera was made before the car existed.
    for (engine::CarCameraController* camera : runtime().findComponents<engine::CarCameraController>(true)) {
        // A VehicleCameraController compares its target with the car its views came from, so this
        // assignment is enough to make it take the new car's views.
        camera->target = engine::Handle<engine::Object>(made);
    }
}

void InstantiateManager::start() {
    // Only checkpoint levels get the reset button; in the other modes vehicleInput is not set here
    // either.
    if (GameMode::gameType != GameMode::GameType::Checkpoint) return;
    GameUIManager* ui = GameUIManager::instance.get();
    engine::Button* reset = ui ? ui->resetCar.get() : nullptr;
    engine::Object* madeCar = car.get();
    // Assigned before the button check, so the handle is available even when the UI has no reset
    // button.
    vehicleInput = engine::Handle<VehicleStandardInput>(madeCar ? madeCar->getComponent<VehicleStandardInput>() : nullptr);
    if (!reset) return;
    reset->object().setActive(true);
    engine::Handle<VehicleStandardInput> input = vehicleInput;
    // The listener captures a handle by value, not the car or this manager. A press is therefore
    // checked against the handle each time, and does nothing if no input component is behind it.
    reset->addListener([input] {
        if (VehicleStandardInput* bridge = input.get()) bridge->ResetCar();
    });
}

// Gives null when there is no data or the index is outside the list. The pointer leads into the
// asset's own vector, so it should not be kept across a change to that list.
const CheckpointLevels* InstantiateManager::currentCheckpointLevel() const {
    if (!checkpointData || checkpointLevelIndex < 0 ||
        checkpointLevelIndex >= static_cast<int>(checkpointData->cpLevels.size()))
        return nullptr;
    return &checkpointData->cpLevels[static_cast<std::size_t>(checkpointLevelIndex)];
}

void InstantiateManager::SetCpTransform(int index) {
    const CheckpointLevels* level = currentCheckpointLevel();
    engine::Object* marker = cpIcon.get();
    // An index outside the list leaves the marker where it is: with 4 checkpoints, 0 to 3 move it
    // and 4, the step after the last, is ignored.
    if (!level || !marker || index < 0 || index >= static_cast<int>(level->cpPositions.size())) return;
    marker->transform().setPosition(level->cpPositions[static_cast<std::size_t>(index)].position);
}

// A return of 0 can mean either that no level is running or that the level has no checkpoints.
std::int32_t InstantiateManager::GetCpCount() const {
    const CheckpointLevels* level = currentCheckpointLevel();
    return level ? static_cast<std::int32_t>(level->cpPositions.size()) : 0;
}

}  // namespace game
