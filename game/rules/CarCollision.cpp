/*
 * Turns a contact into a flag and leaves the verdict to GameManager, whose GameOverCareer check
 * reads it.
 */
#include "game/rules/CarCollision.h"

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/rules/GameManager.h"
#include "game/shared/Constants.h"
#include "game/shared/GameMode.h"

namespace game {

void CarCollision::Register(engine::TypeRegistry& types) { types.component<CarCollision>("CarCollision"); }

void CarCollision::onContactBegin(engine::Object& other) {
    if (GameMode::gameType != GameMode::GameType::Career) return;
    if (other.tag != Constants::obstacleTag && other.tag != Constants::trafficCarTag) return;
    // The flag is only raised here; GameManager::start lowers it for the next level.
    if (GameManager* rules = GameManager::instance.get()) rules->isCarHit = true;
}

}  // namespace game
