/*
 * Works out a light's colour from game time alone and mirrors it onto its colour objects. Enabling
 * the light and each physics step both run refresh, which passes the cycle in force to
 * lightStateAt and calls show only when the colour needs applying. No countdown is stored, so
 * lights sharing a cycle stay in step whenever each was enabled.
 */
#include "engine/traffic/TrafficLight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

double span(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0; }

}  // namespace

LightState lightStateAt(const LightCycle& cycle, double gameSeconds, bool crossing) {
    const double green = span(cycle.greenSeconds);
    const double amber = span(cycle.amberSeconds);
    const double red = span(cycle.redSeconds);
    const double length = green + amber + red;
    if (length <= 0.0 || !std::isfinite(gameSeconds)) return LightState::Red;
    const double offset = std::isfinite(cycle.offsetSeconds) ? cycle.offsetSeconds : 0.0;
    double t = std::fmod(gameSeconds + offset, length);
    // fmod keeps the sign of its first argument, so a negative time is moved up into the cycle:
    // with the default 26 seconds, -4 becomes 22, which is red.
    if (t < 0.0) t += length;
    if (!crossing) {
        if (t < green) return LightState::Green;
        if (t < green + amber) return LightState::Amber;
        return LightState::Red;
    }
    if (t < green + amber) return LightState::Red;
    // The crossing direction's amber takes the end of the other's red (all of it when the red
    // is shorter than an amber).
    const double crossingAmber = std::min(amber, red);
    // With the default 10, 3 and 13 seconds, the crossing light is red until 13, green until 23
    // and amber until 26.
    if (t < length - crossingAmber) return LightState::Green;
    return LightState::Amber;
}

LightCycle TrafficLight::cycle() const {
    const TrafficLight* source = this;
    // Follow a chain of partners, but never round a loop in the data.
    for (int hops = 0; hops < 8; ++hops) {
        const TrafficLight* partner = source->phaseOf.get();
        if (!partner || partner == this) break;
        source = partner;
    }
    // All four values come from the last light reached, but crossing is still read from this
    // light.
    return LightCycle{source->greenSeconds, source->amberSeconds, source->redSeconds, source->offsetSeconds};
}

void TrafficLight::refresh() {
    const LightState now = lightStateAt(cycle(), runtime().time().time, crossing);
    // state_ starts as Red, so without shown_ a light that begins on red would never set its
    // objects.
    if (!shown_ || now != state_) show(now);
}

void TrafficLight::show(LightState state) {
    state_ = state;
    shown_ = true;
    const auto colour = [this](Handle<Object>& slot, const char* childName) -> Object* {
        if (!slot) slot = Handle<Object>(object().child(childName));
        return slot.get();
    };
    Object* green = colour(greenObject, "Green");
    Object* amber = colour(amberObject, "Amber");
    Object* red = colour(redObject, "Red");
    // Off first, then on: a sensor under the new colour never overlaps one under the old.
    for (auto [target, lit] : {std::pair{green, state == LightState::Green}, std::pair{amber, state == LightState::Amber},
                               std::pair{red, state == LightState::Red}}) {
        if (target && !lit && target->activeSelf()) target->setActive(false);
    }
    for (auto [target, lit] : {std::pair{green, state == LightState::Green}, std::pair{amber, state == LightState::Amber},
                               std::pair{red, state == LightState::Red}}) {
        if (target && lit && !target->activeSelf()) target->setActive(true);
    }
}

void TrafficLight::onEnable() {
    // Makes refresh apply the colour again even if it is the same as before the light was
    // disabled.
    shown_ = false;
    refresh();
}

void TrafficLight::fixedUpdate() { refresh(); }

}  // namespace engine
