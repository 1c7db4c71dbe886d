#pragma once

namespace engine {
class Runtime;
}

namespace game {

// Registers the advert front, the consent dialog and the host-configured items, the gifts, the
// link download and the cross promotion, and their fields of the automation state line.
void RegisterAdsModule(engine::Runtime& runtime);

}  // namespace game
