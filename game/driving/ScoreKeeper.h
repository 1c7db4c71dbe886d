#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Runtime;
}

namespace game {

// Where the driving controls' points go: the turn signals add one for every direction prompt
// answered, the drift counter the points of every drifting frame. The level's referee keeps
// them. It stands above the controls, so it hands itself to the runtime as this service instead
// of the controls reaching up to it; with no referee the points go nowhere.
class ScoreKeeper : public engine::Component {
public:
    virtual void AddSignalPoint() = 0;
    virtual void AddDriftPoints(std::int32_t points) = 0;
    virtual std::int32_t DriftPoints() const = 0;

    // The keeper of the level now running; nullptr when there is none, or from the moment it
    // is destroyed.
    static ScoreKeeper* Of(const engine::Runtime& runtime);

protected:
    // The keeper calls these when it takes charge of the level and when it goes.
    void TakeCharge();
    void LetGo();
};

}  // namespace game
