#pragma once

namespace engine {

class Runtime;

// An engine module that takes part in the frame (input, physics, tweens, audio, rendering).
// The runtime calls the hooks in the frame order: input → physics steps → (components) →
// tweens → render; each system in the order it was added.
class System {
public:
    virtual ~System() = default;
    virtual void input(Runtime&) {}
    // One fixed step of `seconds` of game time, after the components' fixedUpdate.
    virtual void physicsStep(Runtime&, float /*seconds*/) {}
    virtual void tweens(Runtime&, float /*scaledSeconds*/, float /*unscaledSeconds*/) {}
    virtual void render(Runtime&) {}
    // After the objects of the old scene are gone and before the new ones are made.
    virtual void sceneUnloaded(Runtime&) {}
};

}  // namespace engine
