#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "game/ads/ADName.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Lets a scene object ask for a placement by itself: when it starts, each time it is enabled,
// or when its button is clicked (after the button's own bindings). Never with a reward.
class ADMaker : public engine::Component {
public:
    enum class ADShowPoint : std::int32_t { AtStart = 0, WhenEnabled = 1, OnClick = 2 };

    ADShowPoint ShowTime = ADShowPoint::WhenEnabled;
    ADName AD = ADName::None;

    static void Register(engine::TypeRegistry& types);

protected:
    void awake() override;
    void start() override;
    void onEnable() override;
};

}  // namespace game
