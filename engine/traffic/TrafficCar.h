#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/traffic/Footprint.h"

namespace engine {

class Object;
class TrafficNetwork;
class LaneNetwork;
struct LanePoint;

// Why a traffic car is going slower than its lane allows (for tests and debugging).
enum class TrafficHold { None, Car, Player, Light, LaneEnd, SlowerLane, Junction };

// A traffic car driving its lane network on rails: a kinematic body (a Rigidbody and a box
// collider are added when the object has none) tagged "TrafficCar", moved every physics step.
// It keeps the lane's speed, picks a random next lane at each junction, keeps a time gap
// behind the car ahead (traffic or the player's car), and stops at the stop line of a red
// light, or of an amber one it can still stop for comfortably, going again at green. It enters
// a junction only when the player's car is not in, or about to be in, the way it takes through
// it: stopping inside a junction for a car that is itself waiting there would hold both. And
// it enters only in its turn among the traffic (JunctionReservations): until then it waits at
// the junction's edge. A car parting from its lane ahead of it onto another way is followed
// until the two are clear of each other.
//
// `lane` and `distanceMeters` place the car when it starts and then follow it as it drives.
class TrafficCar : public Component {
public:
    Handle<TrafficNetwork> network;  // empty: the first one in the scene
    int lane = 0;
    float distanceMeters = 0.0f;  // of the car's centre from its lane's start
    float speedFactor = 1.0f;     // share of the speed limit this driver keeps
    float accelerationMps2 = 2.5f;
    float comfortBrakingMps2 = 3.0f;
    float maxBrakingMps2 = 7.0f;
    float lengthMeters = 4.2f;
    float widthMeters = 1.8f;
    float heightMeters = 1.4f;
    float rideHeightMeters = 0.0f;     // the object's origin above the road surface
    float standstillGapMeters = 2.5f;  // bumper to bumper when stopped behind a car
    float timeGapSeconds = 1.0f;       // extra gap per m/s when moving
    float stopMarginMeters = 0.5f;     // the front bumper stops this far before a stop line
    // The player's car as traffic sees it: a rectangle this long and twice this wide (the
    // garage's cars run from 2.7 to 5.2 m long and up to 2 m wide).
    float playerLengthMeters = 4.5f;
    float playerHalfWidthMeters = 1.0f;
    std::vector<Handle<Object>> wheels;  // spun about their local x axis
    float wheelRadiusMeters = 0.33f;

    float speedMps() const { return speedMps_; }
    // Where the car stands, seen from above.
    Footprint footprint() const;
    TrafficHold hold() const { return hold_; }
    // Puts the car on a lane (the route ahead is planned again) at a speed.
    void placeOn(int laneIndex, float distance, float speed = 0.0f);
    // Brings the driving values into the range a car can have (scene data may hold anything);
    // done when the car starts.
    void sanitize();

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;

private:
    struct Limit {
        float speedMps;
        float roomMeters;  // how far the car may move this step without passing the obstacle
        TrafficHold reason;
    };

    TrafficNetwork* net();
    void planRoute(const LaneNetwork& lanes, float lookaheadMeters);
    // The point `ahead` metres from the car's centre along its route (negative: behind it).
    LanePoint pathPoint(const LaneNetwork& lanes, float ahead) const;
    float followSpeed(float gapMeters, float leaderSpeedMps) const;
    void limitForCars(const LaneNetwork& lanes, float lookahead, Limit& limit);
    void limitForPlayer(const LaneNetwork& lanes, float lookahead, Limit& limit);
    void limitForStops(const LaneNetwork& lanes, float lookahead, Limit& limit);
    // Returns the way through the junction it waits at for the player's car, or -1.
    int limitForJunction(const LaneNetwork& lanes, float lookahead, Limit& limit);
    // Waits at the edge of the next way through a junction until its turn has come.
    void limitForTurn(const LaneNetwork& lanes, float lookahead, int playerHeldWay, Limit& limit);
    // Whether the car could still stop `metres` ahead of its front with its hardest braking.
    bool canStopWithin(float metres) const;
    // Whether the player's car, now or over the next few seconds, comes within reach of the
    // route between `fromAhead` and `toAhead` metres ahead of this car's centre.
    bool playerNearRoute(const LaneNetwork& lanes, float fromAhead, float toAhead);
    void advance(const LaneNetwork& lanes, float metres);
    // Carries the car's places in the junctions' queues along with it, and lets go of a way
    // once its whole length is out of the way's zones.
    void followTurns(float dt, float moved);
    void applyPose(const LaneNetwork& lanes);

    static constexpr int kMaxRoute = 8;
    std::array<int, kMaxRoute> route_{};  // lanes after the current one
    int routeCount_ = 0;
    float speedMps_ = 0.0f;
    TrafficHold hold_ = TrafficHold::None;
    int committedStop_ = -1;  // the stop line this car has decided to stop at
    int passingStop_ = -1;    // the amber line it was too close to stop at, and drives through
    float leaderAheadMeters_ = 0.0f;  // centre to centre, to the traffic car it follows
    Handle<TrafficNetwork> registeredWith_;
};

}  // namespace engine
