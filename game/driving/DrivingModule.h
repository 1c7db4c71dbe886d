#pragma once

namespace engine {
class Runtime;
}

namespace game {

// Registers the driving controls' components and adds the automation state fields "car"
// (position in metres; heading in degrees about the vertical, 0 along +Z and 90 along +X, so a
// right turn raises it; signed forward speed in m/s, negative while reversing), "wheelAngle"
// and "pedals" (gas, gasBack, brake, handbrake).
void RegisterDrivingModule(engine::Runtime& runtime);

}  // namespace game
