#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenTargets.h"
#include "game/driving/GameUIManager.h"

namespace game {

namespace {
constexpr float kDriftTextSeconds = 0.5f;
}

void GameUIManager::scaleDriftText(glm::vec3 to) {
    engine::Text* label = driftText.get();
    if (!label) return;
    engine::Object& holder = label->object();
    auto* driver = runtime().service<engine::TweenDriver>();
    if (!driver) {
        holder.transform().localScale = to;
        return;
    }
    // A new tween takes over from the last one rather than running beside it: two tweens of
    // one scale would fight, and a call every frame would pile up thirty of them.
    driver->tweens().cancel(driftTextTween_);
    engine::TweenDef def;
    def.durationSeconds = kDriftTextSeconds;
    driftTextTween_ = engine::tweenLocalScale(driver->tweens(), holder, to, def);
}

void GameUIManager::ScaleUpText() { scaleDriftText(glm::vec3(1.0f, 1.0f, 1.0f)); }
void GameUIManager::ScaleDownText() { scaleDriftText(glm::vec3(0.0f, 0.0f, 1.0f)); }

}  // namespace game
