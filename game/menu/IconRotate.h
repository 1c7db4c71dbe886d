#pragma once

#include "engine/core/Component.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Spins its object about the up axis, a full turn every 2.5 s for as long as it lives: each
// turn starts again from the starting angle, so the spin never drifts.
class IconRotate : public engine::Component {
public:
    static constexpr float kTurnDegrees = 360.0f;
    static constexpr float kTurnSeconds = 2.5f;

    static void Register(engine::TypeRegistry& types);

protected:
    void start() override;
    void onDestroy() override;

private:
    engine::TweenId spin_;
};

}  // namespace game
