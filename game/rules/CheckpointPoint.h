#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// On the checkpoint marker, which spins about the vertical axis (a full turn every 2.5 s of
// game time, each turn from the start angle). The player's car reaching it tells the rules
// once (`next`); the rules then move the marker away, and the car leaving the volume that way
// re-arms it, so each checkpoint counts once however long the car stays inside.
class CheckpointPoint : public engine::Component {
public:
    static constexpr float kTurnSeconds = 2.5f;

    bool next = true;

    static void Register(engine::TypeRegistry& types);

protected:
    void awake() override;
    void onTriggerEnter(engine::Object& other) override;
    void onTriggerExit(engine::Object& other) override;
};

}  // namespace game
