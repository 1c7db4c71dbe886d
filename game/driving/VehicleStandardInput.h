#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// On the player's car: hands the shared pedal values and Steering's wheel fraction to the
// car's vehicle controller once per physics step, and owns the car reset (one per second).
// The pedal values are written by the controls panel and the desktop keys; each new bridge
// clears them when it starts, so a pedal held when a drive ended never reaches the next car.
class VehicleStandardInput : public engine::Component {
public:
    static inline engine::Handle<VehicleStandardInput> instance;
    static inline float gas = 0.0f;
    static inline float gasBack = 0.0f;
    static inline float brake = 0.0f;
    static inline float handbrake = 0.0f;

    engine::Handle<engine::VehicleController> target;
    bool continuousForwardAndReverse = true;
    bool resetLimiter = true;

    static void Register(engine::TypeRegistry& types);

    // Ignored while a reset of the last second is still re-arming (presses are not queued).
    void ResetCar();

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void fixedUpdate() override;

private:
    engine::Routine Wait();
    bool controlKeyHeld() const;
};

}  // namespace game
