#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/autopilot/DriftPattern.h"
#include "game/autopilot/LightDecision.h"
#include "game/autopilot/ParkingStop.h"
#include "game/autopilot/PurePursuit.h"
#include "game/autopilot/RoutePath.h"
#include "game/autopilot/RouteSource.h"
#include "game/autopilot/SpeedProfile.h"

namespace engine {
class TrafficCar;
class TrafficNetwork;
class VehicleController;
}

namespace game {

// Drives the player's car as a player would: it writes only the shared pedal values of
// VehicleStandardInput, Steering's wheel angle and presses the signal buttons, once a frame
// after every other per-frame step (so the on-screen wheel's return to the centre never pulls
// at it). It follows the level's route, slows for bends, stops at red and at an amber it
// cannot clear, keeps its distance from traffic and gives way to cars crossing its path,
// signals while a turn prompt shows, and parks in the career bay or drives through every
// checkpoint. In Drift it drives circles on the open lot.
//
// Made in the driving scene by AutopilotDriver once the level is built; it lives until
// the scene unloads. Deterministic: it reads only the scene and game time.
class Autopilot : public engine::Component {
public:
    enum class Progress { Driving, Finished, Failed };
    // Why the car is slower than the route allows (for the state line and debugging).
    enum class Hold { None, Bend, Light, Traffic, Crossing, Bay };

    static const char* ProgressName(Progress progress);
    static const char* HoldName(Hold hold);

    PursuitDef pursuit;
    SpeedDef speed;
    LightPolicy lights;
    ParkingDef parking;
    DriftDef drift;

    Progress progress() const { return progress_; }
    const std::string& message() const { return message_; }
    Hold hold() const { return hold_; }
    float routeDistanceM() const { return routeDistanceM_; }
    float routeLengthM() const { return route_.lengthM(); }
    double drivingSeconds() const { return drivingSeconds_; }

protected:
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    struct RouteStopLine {
        int stopLine = -1;
        float distanceM = 0.0f;  // along the route
    };

    bool prepare();
    void drive(float deltaSeconds);
    void driveDrift();
    static constexpr float kNoStop = 1e9f;
    // Metres from the front bumper to where a light ahead makes the car stand; kNoStop if none.
    float lightStop(float frontM, float speedMps);
    // Lowers the speed limit behind a car in our lane and the stop for a car crossing ahead.
    void trafficLimit(const CarPose& pose, float speedMps, float& limit, float& stopAheadM);
    // Backs up a little when a traffic car waiting for us blocks our way; true while it does.
    bool backOff(float speedMps, AutopilotPedals& pedals, float& steer);
    // Metres the rear bumper may back before it reaches the last stop line passed.
    float roomBehindM() const;
    // Where to stand to give way at `beforeM` from the front bumper, moved so the car does not
    // stand with its tail over a light's stop line (where the red light's sensor is).
    float standClearOfLines(float frontM, float beforeM, float conflictAheadM) const;
    bool nearAnyStopLine() const;
    void signal();
    void write(const AutopilotPedals& pedals, float steerFraction, float handbrake);
    void finish(bool success, std::string message);

    RoutePath route_;
    BayPlacement bay_;
    bool career_ = false;
    bool drifting_ = false;
    bool prepared_ = false;
    bool separatePedals_ = false;
    float bayDistanceM_ = -1.0f;
    std::vector<RouteStopLine> stopLines_;
    std::vector<glm::vec2> allStopPoints_;  // every stop line of the world, on its lane
    static constexpr float kNoBackingNearLineM = 9.0f;
    // The pass of an amber line this car decided to drive through (an index of stopLines_: a
    // route may meet the same line again later, and that pass is judged afresh).
    int passingPass_ = -1;
    engine::Handle<engine::TrafficNetwork> traffic_;
    Progress progress_ = Progress::Driving;
    std::string message_;
    Hold hold_ = Hold::None;
    float routeDistanceM_ = 0.0f;
    double drivingSeconds_ = 0.0;
    bool parkedHold_ = false;
    double parkedSeconds_ = 0.0;
    bool blockedByWaiter_ = false;
    double blockedSeconds_ = 0.0;
    float backingFromM_ = -1.0f;  // where backing off began; negative while not backing
    double backingSeconds_ = 0.0;
    static constexpr double kBlockedBeforeBackingSeconds = 2.5;
    static constexpr float kBackingM = 6.0f;
    engine::Handle<engine::TrafficCar> blocker_;
    engine::Handle<engine::TrafficCar> yieldTo_;  // backed off for: given the way until it is gone
    static constexpr float kGivenWayGoneM = 20.0f;
};

}  // namespace game
