#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// A guide arrow: its first child bobs up to 1.5 along its local vertical axis over 1 s and
// back, without end. The player's car reaching it destroys the whole arrow object.
class ArrowAnimation : public engine::Component {
public:
    static constexpr float kBobHeight = 1.5f;
    static constexpr float kBobSeconds = 1.0f;

    engine::Handle<engine::Object> childMesh;

    static void Register(engine::TypeRegistry& types);

protected:
    void awake() override;
    void onTriggerEnter(engine::Object& other) override;
};

}  // namespace game
