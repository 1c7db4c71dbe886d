/*
 * Gives a runtime its separate random stream and hands that stream out, or the shared one where
 * none was provided.
 */
#include "game/ads/OnlineDraws.h"

#include <memory>

#include "engine/core/Runtime.h"

namespace game {

void OnlineDraws::Provide(engine::Runtime& runtime) {
    if (!runtime.service<OnlineDraws>()) runtime.addSystem(std::make_unique<OnlineDraws>(runtime.seed()));
}

engine::Random& OnlineDraws::Of(engine::Runtime& runtime) {
    auto* draws = runtime.service<OnlineDraws>();
    return draws ? draws->random : runtime.random();
}

}  // namespace game
