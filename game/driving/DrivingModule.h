#pragma once

namespace engine {
class Runtime;
}

namespace game {

// Registers the driving controls' components and adds the automation state fields "car"
// (position, heading in degrees about the vertical, signed forward speed in m/s),
// "wheelAngle" and "pedals".
void RegisterDrivingModule(engine::Runtime& runtime);

}  // namespace game
