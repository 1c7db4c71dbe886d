#pragma once

#include <glm/glm.hpp>

namespace engine {

// The light of a scene: one sun, a soft ambient that is brighter from above, distance fog that
// fades into the horizon colour, and the sky gradient drawn behind everything.
struct SceneLighting {
    // The way the light travels: from behind a camera that looks along +z, high and a little to
    // the side, so the faces a driver sees are lit and the sides keep some shade.
    glm::vec3 sunDirection{-0.45f, -1.0f, 0.55f};
    glm::vec3 sunColour{1.0f, 0.96f, 0.88f};
    glm::vec3 ambientSkyColour{0.45f, 0.5f, 0.6f};
    glm::vec3 ambientGroundColour{0.25f, 0.24f, 0.22f};
    glm::vec3 skyTopColour{0.25f, 0.5f, 0.9f};
    glm::vec3 skyHorizonColour{0.75f, 0.85f, 0.95f};
    float fogStartM = 80.0f;
    float fogEndM = 400.0f;  // fog equal to start turns it off
};

}  // namespace engine
