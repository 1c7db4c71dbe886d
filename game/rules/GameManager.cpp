#include "game/rules/GameManager.h"

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace game {

void GameManager::Register(engine::TypeRegistry& types) {
    types.component<GameManager>("GameManager")
        .field("isCarHit", &GameManager::isCarHit)
        .field("isRedLight", &GameManager::isRedLight)
        .field("signalCount", &GameManager::signalCount)
        .field("trafficLightCount", &GameManager::trafficLightCount)
        .field("driftPoint", &GameManager::driftPoint)
        .field("checkpointCount", &GameManager::checkpointCount)
        .field("levelBonus", &GameManager::levelBonus)
        .field("timer", &GameManager::timer)
        .field("cpFinished", &GameManager::cpFinished)
        .field("updateControl", &GameManager::updateControl);
}

void GameManager::awake() {
    // One referee per scene: a second one removes its own object.
    if (instance && instance.get() != this) {
        runtime().destroy(object());
        return;
    }
    instance = engine::Handle<GameManager>(this);
}

void GameManager::onDestroy() {
    if (instance.get() == this) instance.reset();
}

}  // namespace game
