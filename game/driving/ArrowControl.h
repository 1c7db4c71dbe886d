#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Steering with two arrow buttons: while held, the wheel turns at 600 degrees per second to
// full lock; once released it comes back to exactly 0 at the same speed. The flags are shared
// so the buttons of the controls panel and the desktop keys set them alike.
class ArrowControl : public engine::Component {
public:
    static inline bool right = false;
    static inline bool right2 = false;  // returning from a right turn
    static inline bool left = false;
    static inline bool left2 = false;

    static constexpr float kDegreesPerSecond = 600.0f;

    static void Register(engine::TypeRegistry& types);
    // One frame of arrow steering on the shared wheel angle; the two sides are independent, so
    // both held cancel out.
    static void Step(float frameSeconds);

protected:
    void start() override;
    void update() override;
};

}  // namespace game
