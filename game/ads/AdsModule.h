#pragma once

namespace engine {
class Runtime;
}

namespace game {

// Registers the advert front, the consent dialog and the host-configured items, and the
// automation state's `adverts` field.
void RegisterAdsModule(engine::Runtime& runtime);

}  // namespace game
