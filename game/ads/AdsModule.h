#pragma once

namespace engine {
class Runtime;
}

namespace game {

// Registers the advert front.
void RegisterAdsModule(engine::Runtime& runtime);

}  // namespace game
