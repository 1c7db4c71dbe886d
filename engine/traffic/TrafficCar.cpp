#include "engine/traffic/TrafficCar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionGroups.h"
#include "engine/physics/Rigidbody.h"
#include "engine/traffic/LaneNetwork.h"
#include "engine/traffic/TrafficNetwork.h"

namespace engine {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kMinLookaheadMeters = 30.0f;
constexpr float kPlayerSampleMeters = 1.0f;
constexpr float kOverlapMarginMeters = 0.2f;
// How far ahead the player's car is foreseen when a junction is about to be entered: about
// the time a car takes to cross one from a standstill.
constexpr float kJunctionForesightSeconds = 3.0f;
constexpr float kForesightStepSeconds = 0.5f;

glm::quat headingRotation(const glm::vec3& direction) {
    const float yaw = std::atan2(direction.x, direction.z);
    const float pitch = -std::asin(std::clamp(direction.y, -1.0f, 1.0f));
    return glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(pitch, glm::vec3(1, 0, 0));
}

// The player's car seen from above as a segment along its length; with the reach around it, a
// capsule as long as the car, so one standing at an angle is not taken for a point.
struct PlayerShape {
    glm::vec3 centre{0.0f};  // on the ground plane (y = 0)
    glm::vec3 axis{0.0f, 0.0f, 1.0f};
    float halfLength = 0.0f;

    glm::vec3 nearestTo(const glm::vec3& p) const {
        return centre + axis * std::clamp(glm::dot(p - centre, axis), -halfLength, halfLength);
    }
};

PlayerShape playerShape(const Object& player, float lengthMeters, float halfWidthMeters) {
    PlayerShape shape;
    const glm::vec3 at = player.transform().position();
    shape.centre = {at.x, 0.0f, at.z};
    glm::vec3 axis = player.transform().forward();
    axis.y = 0.0f;
    if (glm::dot(axis, axis) > 1e-6f) {
        shape.axis = glm::normalize(axis);
        // Its ends are rounded off by the reach, so the segment stops a half width short.
        shape.halfLength = std::max(0.0f, 0.5f * lengthMeters - halfWidthMeters);
    }
    return shape;
}

void tighten(float speed, float room, TrafficHold reason, float& limitSpeed, float& limitRoom, TrafficHold& why) {
    if (speed < limitSpeed) {
        limitSpeed = speed;
        why = reason;
    }
    limitRoom = std::min(limitRoom, room);
}

}  // namespace

TrafficNetwork* TrafficCar::net() {
    if (TrafficNetwork* n = network.get()) return n;
    network = Handle<TrafficNetwork>(runtime().findComponent<TrafficNetwork>());
    return network.get();
}

void TrafficCar::awake() {
    object().tag = "TrafficCar";
    Rigidbody* body = object().getComponent<Rigidbody>();
    if (!body) body = &object().addComponent<Rigidbody>();
    // The lanes move it, never the solver; and triggers on the road see it as a car.
    body->isKinematic = true;
    if (body->collisionGroup == 0) body->collisionGroup = static_cast<int>(CollisionGroup::Car);
    if (!object().getComponent<Collider>()) {
        Collider& box = object().addComponent<Collider>();
        box.size = {widthMeters, heightMeters, lengthMeters};
        box.center = {0.0f, heightMeters * 0.5f, 0.0f};
    }
}

void TrafficCar::onEnable() {
    if (TrafficNetwork* n = net()) {
        n->addCar(*this);
        registeredWith_ = network;
    }
}

void TrafficCar::onDisable() {
    if (TrafficNetwork* n = registeredWith_.get()) n->removeCar(*this);
    registeredWith_.reset();
}

void TrafficCar::start() {
    sanitize();
    placeOn(lane, distanceMeters, speedMps_);
}

void TrafficCar::sanitize() {
    // Below the range is taken for unset (the stock value); above it for "as much as can be".
    const auto fit = [](float& value, float low, float high, float fallback) {
        value = std::isfinite(value) && value >= low ? std::min(value, high) : fallback;
    };
    fit(speedFactor, 0.0f, 3.0f, 1.0f);
    fit(accelerationMps2, 0.1f, 20.0f, 2.5f);
    fit(comfortBrakingMps2, 0.5f, 15.0f, 3.0f);
    fit(maxBrakingMps2, comfortBrakingMps2, 30.0f, std::max(7.0f, comfortBrakingMps2));
    fit(lengthMeters, 0.5f, 30.0f, 4.2f);
    fit(widthMeters, 0.3f, 5.0f, 1.8f);
    fit(heightMeters, 0.3f, 6.0f, 1.4f);
    fit(rideHeightMeters, -5.0f, 5.0f, 0.0f);
    fit(standstillGapMeters, 0.0f, 50.0f, 2.5f);
    fit(timeGapSeconds, 0.0f, 10.0f, 1.0f);
    fit(stopMarginMeters, 0.0f, 10.0f, 0.5f);
    fit(playerLengthMeters, 0.5f, 30.0f, 4.5f);
    fit(playerHalfWidthMeters, 0.0f, 5.0f, 1.0f);
    fit(laneHalfWidthMeters, 0.0f, 5.0f, 1.0f);
    fit(wheelRadiusMeters, 0.0f, 3.0f, 0.33f);
    if (!std::isfinite(distanceMeters)) distanceMeters = 0.0f;
}

void TrafficCar::placeOn(int laneIndex, float distance, float speed) {
    lane = laneIndex;
    distanceMeters = distance;
    speedMps_ = std::max(0.0f, speed);
    routeCount_ = 0;
    committedStop_ = -1;
    passingStop_ = -1;
    TrafficNetwork* n = net();
    const LaneNetwork* lanes = n ? n->network() : nullptr;
    if (!lanes || !lanes->usable(lane)) return;
    distanceMeters = std::clamp(distanceMeters, 0.0f, lanes->length(lane));
    planRoute(*lanes, kMinLookaheadMeters);
    applyPose(*lanes);
}

void TrafficCar::planRoute(const LaneNetwork& lanes, float lookaheadMeters) {
    float planned = lanes.length(lane) - distanceMeters;
    for (int i = 0; i < routeCount_; ++i) planned += lanes.length(route_[static_cast<std::size_t>(i)]);
    while (planned < lookaheadMeters && routeCount_ < kMaxRoute) {
        const int last = routeCount_ > 0 ? route_[static_cast<std::size_t>(routeCount_ - 1)] : lane;
        const std::span<const int> choices = lanes.next(last);
        if (choices.empty()) break;
        const int pick = choices[static_cast<std::size_t>(runtime().random().range(0, static_cast<int>(choices.size())))];
        route_[static_cast<std::size_t>(routeCount_++)] = pick;
        planned += lanes.length(pick);
    }
}

LanePoint TrafficCar::pathPoint(const LaneNetwork& lanes, float ahead) const {
    float d = distanceMeters + ahead;
    if (d < 0.0f) {
        LanePoint start = lanes.at(lane, 0.0f);
        start.position += start.direction * d;
        return start;
    }
    int current = lane;
    for (int k = 0;; ++k) {
        const float length = lanes.length(current);
        if (d <= length) return lanes.at(current, d);
        if (k == routeCount_) {
            LanePoint end = lanes.at(current, length);
            end.position += end.direction * (d - length);
            return end;
        }
        d -= length;
        current = route_[static_cast<std::size_t>(k)];
    }
}

float TrafficCar::followSpeed(float gapMeters, float leaderSpeedMps) const {
    // The speed from which the car can still brake comfortably to the leader's speed within the
    // gap it should keep; the time gap makes faster following keep further back.
    const float spare = gapMeters - standstillGapMeters - timeGapSeconds * speedMps_;
    return std::sqrt(std::max(0.0f, leaderSpeedMps * leaderSpeedMps + 2.0f * comfortBrakingMps2 * spare));
}

void TrafficCar::limitForCars(const LaneNetwork& lanes, float lookahead, Limit& limit) {
    TrafficNetwork* n = network.get();
    float nearest = kInfinity;
    const TrafficCar* leader = nullptr;
    for (const Handle<TrafficCar>& handle : n->cars()) {
        const TrafficCar* other = handle.get();
        // Only enabled cars on active objects are registered.
        if (!other || other == this) continue;
        float offset = -distanceMeters;  // from this car's centre to the start of the lane looked at
        int current = lane;
        for (int k = 0; k <= routeCount_ && offset < lookahead; ++k) {
            if (other->lane == current) {
                const float ahead = offset + other->distanceMeters;
                if (ahead > 0.0f && ahead < nearest) {
                    nearest = ahead;
                    leader = other;
                }
                break;
            }
            offset += lanes.length(current);
            if (k < routeCount_) current = route_[static_cast<std::size_t>(k)];
        }
    }
    if (!leader || nearest > lookahead) return;
    const float gap = nearest - 0.5f * (lengthMeters + leader->lengthMeters);
    tighten(followSpeed(gap, leader->speedMps_), std::max(0.0f, gap - kOverlapMarginMeters), TrafficHold::Car,
            limit.speedMps, limit.roomMeters, limit.reason);
}

void TrafficCar::limitForPlayer(const LaneNetwork& lanes, float lookahead, Limit& limit) {
    TrafficNetwork* n = network.get();
    Object* player = n->player();
    if (!player) return;
    const PlayerShape shape = playerShape(*player, playerLengthMeters, playerHalfWidthMeters);
    const glm::vec3 here = transform().position();
    if (glm::distance(shape.centre, glm::vec3(here.x, 0.0f, here.z)) > lookahead + playerLengthMeters) return;
    const float reach = laneHalfWidthMeters + playerHalfWidthMeters;
    for (float ahead = 0.0f; ahead <= lookahead;) {
        const LanePoint p = pathPoint(lanes, ahead);
        const glm::vec3 point{p.position.x, 0.0f, p.position.z};
        const glm::vec3 offset = shape.nearestTo(point) - point;
        const float away = glm::length(offset);
        // The route is never shorter than the straight line, so nothing nearer than `away`
        // minus the reach can bring the player within reach: skip that much of it.
        if (away > reach + kPlayerSampleMeters) {
            ahead += away - reach;
            continue;
        }
        ahead += kPlayerSampleMeters;
        glm::vec3 along = p.direction;
        along.y = 0.0f;
        if (glm::dot(along, along) < 1e-8f) continue;
        along = glm::normalize(along);
        const float forward = glm::dot(offset, along);
        if (std::fabs(forward) > 0.5f * kPlayerSampleMeters + 1e-3f) continue;
        if (glm::length(offset - along * forward) > reach) continue;
        // How far the player's car reaches back along our way from its middle: its half
        // length when it lies along the lane, its half width when across it.
        const float aligned = std::fabs(glm::dot(shape.axis, along));
        const float reachBack = 0.5f * playerLengthMeters * aligned +
                                playerHalfWidthMeters * std::sqrt(std::max(0.0f, 1.0f - aligned * aligned));
        const float centreAhead = ahead - kPlayerSampleMeters + glm::dot(shape.centre - point, along);
        const float gap = centreAhead - reachBack - 0.5f * lengthMeters;
        const float leaderSpeed = std::max(0.0f, glm::dot(n->playerVelocity(), along));
        tighten(followSpeed(gap, leaderSpeed), std::max(0.0f, gap - kOverlapMarginMeters), TrafficHold::Player,
                limit.speedMps, limit.roomMeters, limit.reason);
        return;
    }
}

void TrafficCar::limitForStops(const LaneNetwork& lanes, float lookahead, Limit& limit) {
    TrafficNetwork* n = network.get();
    const float half = 0.5f * lengthMeters;
    float offset = -distanceMeters;
    int current = lane;
    for (int k = 0; k <= routeCount_; ++k) {
        const float laneLength = lanes.length(current);
        if (k > 0) {
            // A slower lane ahead (a junction's turn) is entered at its own limit.
            const float front = offset - half;
            const float limitAhead = lanes.speedLimit(current) * speedFactor;
            const float allowed =
                std::sqrt(limitAhead * limitAhead + 2.0f * comfortBrakingMps2 * std::max(0.0f, front));
            tighten(allowed, kInfinity, TrafficHold::SlowerLane, limit.speedMps, limit.roomMeters, limit.reason);
        }
        for (int stop : lanes.stopLinesOn(current)) {
            const float front = offset + lanes.stopDistance(stop) - half;  // front bumper to the line
            if (front < -0.05f) continue;  // already over it
            if (front > lookahead) break;
            TrafficLight* light = n->lightFor(stop);
            const LightState state = light ? light->state() : LightState::Green;
            if (state == LightState::Green) {
                if (committedStop_ == stop) committedStop_ = -1;
                if (passingStop_ == stop) passingStop_ = -1;
                continue;
            }
            const float room = front - stopMarginMeters;
            if (committedStop_ != stop) {
                if (passingStop_ == stop) continue;
                const float needed = speedMps_ * speedMps_ / (2.0f * std::max(room, 0.01f));
                // Red is stopped for whenever the brakes allow; amber only when it is easy, so
                // nobody brakes hard into the junction.
                const float usable = state == LightState::Red ? maxBrakingMps2 : comfortBrakingMps2;
                if (needed > usable && speedMps_ > 0.5f) {
                    passingStop_ = stop;
                    continue;
                }
                committedStop_ = stop;
            }
            tighten(std::sqrt(2.0f * comfortBrakingMps2 * std::max(0.0f, room)), std::max(0.0f, room),
                    TrafficHold::Light, limit.speedMps, limit.roomMeters, limit.reason);
        }
        const bool last = k == routeCount_;
        if (last && lanes.next(current).empty()) {
            const float room = offset + laneLength - half - stopMarginMeters;
            tighten(std::sqrt(2.0f * comfortBrakingMps2 * std::max(0.0f, room)), std::max(0.0f, room),
                    TrafficHold::LaneEnd, limit.speedMps, limit.roomMeters, limit.reason);
        }
        offset += laneLength;
        if (offset - half > lookahead) break;
        if (!last) current = route_[static_cast<std::size_t>(k)];
    }
}

bool TrafficCar::playerNearRoute(const LaneNetwork& lanes, float fromAhead, float toAhead) {
    TrafficNetwork* n = network.get();
    Object* player = n->player();
    if (!player) return false;
    PlayerShape shape = playerShape(*player, playerLengthMeters, playerHalfWidthMeters);
    glm::vec3 velocity = n->playerVelocity();
    velocity.y = 0.0f;
    // A player's car behind this one cannot reach the junction first; foreseen along its way,
    // though, it would seem to drive straight through this car into it.
    const glm::vec3 here = transform().position();
    glm::vec3 forward = transform().forward();
    forward.y = 0.0f;
    if (glm::dot(shape.centre - glm::vec3(here.x, 0.0f, here.z), forward) < 0.5f * lengthMeters) return false;
    const float reach = laneHalfWidthMeters + playerHalfWidthMeters;
    const float foresight = glm::length(velocity) * kJunctionForesightSeconds;
    const glm::vec3 middle = pathPoint(lanes, 0.5f * (fromAhead + toAhead)).position;
    if (glm::distance(glm::vec2(shape.centre.x, shape.centre.z), glm::vec2(middle.x, middle.z)) >
        0.5f * (toAhead - fromAhead) + reach + foresight + shape.halfLength)
        return false;
    const bool moving = glm::length(velocity) > 0.5f;
    const glm::vec3 start = shape.centre;
    for (float ahead = fromAhead; ahead <= toAhead + 1e-3f; ahead += kPlayerSampleMeters) {
        glm::vec3 p = pathPoint(lanes, ahead).position;
        p.y = 0.0f;
        for (float t = 0.0f; t <= kJunctionForesightSeconds + 1e-3f; t += kForesightStepSeconds) {
            shape.centre = start + velocity * t;
            if (glm::distance(p, shape.nearestTo(p)) <= reach) return true;
            if (!moving) break;  // standing: one look is enough
        }
    }
    return false;
}

void TrafficCar::limitForJunction(const LaneNetwork& lanes, float lookahead, Limit& limit) {
    const float half = 0.5f * lengthMeters;
    float offset = -distanceMeters;  // from this car's centre to the start of the lane looked at
    int current = lane;
    for (int k = 0; k < routeCount_; ++k) {
        const float laneEnd = offset + lanes.length(current);
        const int link = route_[static_cast<std::size_t>(k)];
        if (laneEnd - half > lookahead) return;
        // A lane that branches ends at a junction; the lane taken next is the way through it.
        if (lanes.next(current).size() > 1) {
            const float front = laneEnd - half;  // front bumper to the junction's edge
            if (front < -0.05f) return;          // already in it: it drives on through
            // The way through and a car's length beyond, so it never stops with its tail in it.
            if (!playerNearRoute(lanes, laneEnd, laneEnd + lanes.length(link) + lengthMeters)) return;
            const float room = front - stopMarginMeters;
            const float needed = speedMps_ * speedMps_ / (2.0f * std::max(room, 0.01f));
            if (needed > maxBrakingMps2 && speedMps_ > 0.5f) return;  // too late to stop short of it
            tighten(std::sqrt(2.0f * comfortBrakingMps2 * std::max(0.0f, room)), std::max(0.0f, room),
                    TrafficHold::Player, limit.speedMps, limit.roomMeters, limit.reason);
            return;
        }
        offset = laneEnd;
        current = link;
    }
}

void TrafficCar::advance(const LaneNetwork& lanes, float metres) {
    distanceMeters += metres;
    while (distanceMeters > lanes.length(lane)) {
        if (routeCount_ == 0) {
            distanceMeters = lanes.length(lane);
            speedMps_ = 0.0f;
            break;
        }
        distanceMeters -= lanes.length(lane);
        const int left = lane;
        lane = route_[0];
        std::copy(route_.begin() + 1, route_.begin() + routeCount_, route_.begin());
        --routeCount_;
        const auto onLeftLane = [&](int stop) {
            return stop >= 0 && stop < static_cast<int>(lanes.stopLines.size()) &&
                   lanes.stopLines[static_cast<std::size_t>(stop)].lane == left;
        };
        if (onLeftLane(committedStop_)) committedStop_ = -1;
        if (onLeftLane(passingStop_)) passingStop_ = -1;
    }
}

void TrafficCar::applyPose(const LaneNetwork& lanes) {
    const LanePoint centre = pathPoint(lanes, 0.0f);
    // Heading along the chord between the axles, so a polyline's corner turns the car over
    // its length instead of at once.
    const float axle = 0.3f * lengthMeters;
    glm::vec3 direction = pathPoint(lanes, axle).position - pathPoint(lanes, -axle).position;
    direction = glm::dot(direction, direction) > 1e-8f ? glm::normalize(direction) : centre.direction;
    transform().setPosition(centre.position + glm::vec3(0.0f, rideHeightMeters, 0.0f));
    transform().setRotation(headingRotation(direction));
}

void TrafficCar::fixedUpdate() {
    TrafficNetwork* n = net();
    const LaneNetwork* lanes = n ? n->network() : nullptr;
    if (!lanes || !lanes->usable(lane)) return;
    if (!registeredWith_) onEnable();

    const float dt = runtime().time().fixedDeltaTime;
    const float lookahead = std::max(kMinLookaheadMeters, speedMps_ * speedMps_ / (2.0f * comfortBrakingMps2) +
                                                              standstillGapMeters + lengthMeters + 10.0f);
    planRoute(*lanes, lookahead);

    Limit limit{std::max(0.0f, lanes->speedLimit(lane) * speedFactor), kInfinity, TrafficHold::None};
    limitForStops(*lanes, lookahead, limit);
    limitForCars(*lanes, lookahead, limit);
    limitForPlayer(*lanes, lookahead, limit);
    limitForJunction(*lanes, lookahead, limit);
    hold_ = limit.reason;

    if (limit.speedMps > speedMps_) {
        speedMps_ = std::min(limit.speedMps, speedMps_ + accelerationMps2 * dt);
    } else {
        speedMps_ = std::max(limit.speedMps, speedMps_ - maxBrakingMps2 * dt);
    }
    speedMps_ = std::max(0.0f, speedMps_);
    float move = speedMps_ * dt;
    if (move > limit.roomMeters) {
        move = limit.roomMeters;
        speedMps_ = dt > 0.0f ? move / dt : 0.0f;
    }
    advance(*lanes, move);
    applyPose(*lanes);
}

void TrafficCar::update() {
    // A per-frame visual: the wheels roll on every frame, not in the steps that move the car.
    const float roll = speedMps_ * runtime().time().deltaTime;
    if (wheelRadiusMeters <= 0.0f || !(roll > 0.0f)) return;
    const glm::quat spin = glm::angleAxis(roll / wheelRadiusMeters, glm::vec3(1, 0, 0));
    for (const Handle<Object>& wheel : wheels)
        if (Object* w = wheel.get()) w->transform().localRotation = w->transform().localRotation * spin;
}

}  // namespace engine
