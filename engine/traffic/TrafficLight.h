#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class Object;

enum class LightState { Green = 0, Amber = 1, Red = 2 };

struct LightCycle {
    float greenSeconds = 10.0f;
    float amberSeconds = 3.0f;
    float redSeconds = 13.0f;
    float offsetSeconds = 0.0f;  // where in the cycle the light is at game time 0
};

// The colour a light with this cycle shows at `gameSeconds`: green, amber, then red. A crossing
// light runs against it: red while the cycle shows green or amber, then green, turning amber
// for the last amber span of the cycle's red, so the two never show green together.
// Negative or non-finite durations count as zero; a cycle with no length stays red.
LightState lightStateAt(const LightCycle& cycle, double gameSeconds, bool crossing = false);

// A traffic light: cycles green, amber, red on game time and shows its colour by activating
// the object of the lit colour and deactivating the others. Anything under a colour object
// (the game's red-light and green-light sensors) is therefore live only while that colour
// shows. Unset colour objects are taken from children named "Green", "Amber" and "Red".
//
// The lights of one junction share a clock: a light with `phaseOf` set takes that light's
// cycle and offset, and with `crossing` shows the opposite phase, so crossing directions
// alternate without their data being kept in step by hand.
class TrafficLight : public Component {
public:
    std::string id;  // what stop lines name
    float greenSeconds = 10.0f;
    float amberSeconds = 3.0f;
    float redSeconds = 13.0f;
    float offsetSeconds = 0.0f;
    Handle<Object> greenObject;
    Handle<Object> amberObject;
    Handle<Object> redObject;
    Handle<TrafficLight> phaseOf;
    bool crossing = false;

    // The colour shown now (as of the last physics step or enable).
    LightState state() const { return state_; }
    // The cycle in force: this light's, or that of the light it takes its phase from.
    LightCycle cycle() const;
    // Recomputes the colour from game time and switches the colour objects if it changed.
    void refresh();

protected:
    void onEnable() override;
    void fixedUpdate() override;

private:
    void show(LightState state);

    LightState state_ = LightState::Red;
    bool shown_ = false;
};

}  // namespace engine
