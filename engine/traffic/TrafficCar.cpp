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
#include "engine/traffic/JunctionMap.h"
#include "engine/traffic/JunctionReservations.h"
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
// Kept free around both cars when deciding whether to enter a junction, more than when
// following in it: a car that has gone in on a near thing must not then stop in the way for
// the same player's car standing a few centimetres nearer than it was.
constexpr float kJunctionClearanceMeters = 0.3f;

glm::quat headingRotation(const glm::vec3& direction) {
    const float yaw = std::atan2(direction.x, direction.z);
    const float pitch = -std::asin(std::clamp(direction.y, -1.0f, 1.0f));
    return glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(pitch, glm::vec3(1, 0, 0));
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

Footprint TrafficCar::footprint() const {
    return Footprint::of(transform().position(), transform().forward(), lengthMeters, widthMeters);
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
    // Its place in the queues at the junctions was for the way it was on.
    if (n) n->reservations().dropAll(*this);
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
    const JunctionMap* junctions = n->junctions();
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
            if (k == routeCount_) break;
            const int taken = route_[static_cast<std::size_t>(k)];
            // A car that took another way out of this lane is still in front until the two ways
            // are clear of each other: its tail is where this car is about to drive.
            if (junctions && other->lane != taken && junctions->isWay(taken)) {
                const std::span<const int> ways = lanes.next(current);
                if (std::find(ways.begin(), ways.end(), other->lane) != ways.end()) {
                    for (const ConflictZone& zone : junctions->zonesOf(other->lane)) {
                        if (zone.other != taken || other->distanceMeters > zone.leaveMeters) continue;
                        const float ahead = offset + other->distanceMeters;
                        if (ahead > 0.0f && ahead < nearest) {
                            nearest = ahead;
                            leader = other;
                        }
                    }
                    break;
                }
            }
            current = taken;
        }
    }
    leaderAheadMeters_ = nearest;
    if (!leader || nearest > lookahead) return;
    const float gap = nearest - 0.5f * (lengthMeters + leader->lengthMeters);
    tighten(followSpeed(gap, leader->speedMps_), std::max(0.0f, gap - kOverlapMarginMeters), TrafficHold::Car,
            limit.speedMps, limit.roomMeters, limit.reason);
}

void TrafficCar::limitForPlayer(const LaneNetwork& lanes, float lookahead, Limit& limit) {
    TrafficNetwork* n = network.get();
    Object* player = n->player();
    if (!player) return;
    const Footprint theirs = Footprint::of(player->transform().position(), player->transform().forward(),
                                           playerLengthMeters, 2.0f * playerHalfWidthMeters);
    const glm::vec3 here = transform().position();
    const glm::vec2 ground{here.x, here.z};
    if (glm::distance(theirs.centre, ground) > lookahead + playerLengthMeters) return;
    // Whether this car, moved `ahead` metres along its route and posed there as it would be,
    // would touch the player's car: both seen as the rectangles they are, so a car standing at
    // an angle is in the way wherever a corner of it reaches.
    const float axle = 0.3f * lengthMeters;
    const float reach = std::hypot(0.5f * lengthMeters, 0.5f * widthMeters) + std::hypot(theirs.halfLength, theirs.halfWidth) +
                        kOverlapMarginMeters;
    const auto touches = [&](float ahead) {
        const glm::vec3 centre = pathPoint(lanes, ahead).position;
        const glm::vec3 forward = pathPoint(lanes, ahead + axle).position - pathPoint(lanes, ahead - axle).position;
        return overlaps(Footprint::of(centre, forward, lengthMeters, widthMeters), theirs, 0.5f * kOverlapMarginMeters);
    };
    float touchAt = -1.0f, clearAt = 0.0f;
    for (float ahead = 0.0f; ahead <= lookahead;) {
        const glm::vec3 centre = pathPoint(lanes, ahead).position;
        const float away = glm::distance(glm::vec2(centre.x, centre.z), theirs.centre);
        // The route is never shorter than the straight line: nothing nearer than that much less
        // the two cars' reach can bring them together.
        if (away > reach + kPlayerSampleMeters) {
            ahead += away - reach;
            clearAt = ahead;
            continue;
        }
        if (touches(ahead)) {
            touchAt = ahead;
            break;
        }
        clearAt = ahead;
        ahead += 0.5f * kPlayerSampleMeters;
    }
    if (touchAt < 0.0f) return;
    // Narrowed down between the last clear place and the first touching one, so the gap it
    // keeps is the gap it means.
    for (int i = 0; i < 5 && touchAt > 0.0f; ++i) {
        const float middle = 0.5f * (clearAt + touchAt);
        (touches(middle) ? touchAt : clearAt) = middle;
    }
    // Already touching where it stands: a player's car pushing up from behind is not in its way.
    glm::vec2 along{transform().forward().x, transform().forward().z};
    if (touchAt == 0.0f && glm::dot(theirs.centre - ground, along) < 0.0f) return;
    const LanePoint at = pathPoint(lanes, touchAt);
    along = glm::vec2(at.direction.x, at.direction.z);
    if (glm::dot(along, along) > 1e-8f) along = glm::normalize(along);
    const glm::vec3 velocity = n->playerVelocity();
    const float leaderSpeed = std::max(0.0f, glm::dot(glm::vec2(velocity.x, velocity.z), along));
    // `touchAt` is how far it can still go: the gap between the two, bumper to nearest corner.
    tighten(followSpeed(touchAt, leaderSpeed), std::max(0.0f, touchAt - 0.5f * kOverlapMarginMeters), TrafficHold::Player,
            limit.speedMps, limit.roomMeters, limit.reason);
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
    const Footprint now = Footprint::of(player->transform().position(), player->transform().forward(),
                                        playerLengthMeters, 2.0f * playerHalfWidthMeters);
    const glm::vec3 v3 = n->playerVelocity();
    const glm::vec2 velocity{v3.x, v3.z};
    // A player's car behind this one cannot reach the junction first; foreseen along its way,
    // though, it would seem to drive straight through this car into it.
    const glm::vec3 here = transform().position();
    const glm::vec2 forward{transform().forward().x, transform().forward().z};
    if (glm::dot(now.centre - glm::vec2(here.x, here.z), forward) < 0.5f * lengthMeters) return false;
    const float reach = std::hypot(0.5f * lengthMeters, 0.5f * widthMeters) + std::hypot(now.halfLength, now.halfWidth);
    const float foresight = glm::length(velocity) * kJunctionForesightSeconds;
    const glm::vec3 middle = pathPoint(lanes, 0.5f * (fromAhead + toAhead)).position;
    if (glm::distance(now.centre, glm::vec2(middle.x, middle.z)) > 0.5f * (toAhead - fromAhead) + reach + foresight)
        return false;
    const bool moving = glm::length(velocity) > 0.5f;
    // This car posed along the stretch, its body from the junction's edge to the stretch's end,
    // against the player's car now and where it will be: the same rectangles as when it follows
    // the player's car, so it never enters a junction only to stop in it for that car.
    const float axle = 0.3f * lengthMeters;
    for (float ahead = fromAhead; ahead <= toAhead - 0.5f * lengthMeters + 1e-3f; ahead += kPlayerSampleMeters) {
        const glm::vec3 centre = pathPoint(lanes, ahead).position;
        const Footprint mine = Footprint::of(centre, pathPoint(lanes, ahead + axle).position - pathPoint(lanes, ahead - axle).position,
                                             lengthMeters, widthMeters);
        for (float t = 0.0f; t <= kJunctionForesightSeconds + 1e-3f; t += kForesightStepSeconds) {
            Footprint then = now;
            then.centre += velocity * t;
            if (overlaps(mine, then, kJunctionClearanceMeters)) return true;
            if (!moving) break;  // standing: one look is enough
        }
    }
    return false;
}

int TrafficCar::limitForJunction(const LaneNetwork& lanes, float lookahead, Limit& limit) {
    const float half = 0.5f * lengthMeters;
    float offset = -distanceMeters;  // from this car's centre to the start of the lane looked at
    int current = lane;
    for (int k = 0; k < routeCount_; ++k) {
        const float laneEnd = offset + lanes.length(current);
        const int link = route_[static_cast<std::size_t>(k)];
        if (laneEnd - half > lookahead) return -1;
        // A lane that branches ends at a junction; the lane taken next is the way through it.
        if (lanes.next(current).size() > 1) {
            const float front = laneEnd - half;  // front bumper to the junction's edge
            if (front < -0.05f) return -1;       // already in it: it drives on through
            // The way through and a car's length beyond, so it never stops with its tail in it.
            if (!playerNearRoute(lanes, laneEnd, laneEnd + lanes.length(link) + lengthMeters)) return -1;
            const float room = front - stopMarginMeters;
            const float needed = speedMps_ * speedMps_ / (2.0f * std::max(room, 0.01f));
            if (needed > maxBrakingMps2 && speedMps_ > 0.5f) return -1;  // too late to stop short of it
            tighten(std::sqrt(2.0f * comfortBrakingMps2 * std::max(0.0f, room)), std::max(0.0f, room),
                    TrafficHold::Player, limit.speedMps, limit.roomMeters, limit.reason);
            return link;
        }
        offset = laneEnd;
        current = link;
    }
    return -1;
}

bool TrafficCar::canStopWithin(float metres) const {
    return speedMps_ <= 0.5f || speedMps_ * speedMps_ <= 2.0f * maxBrakingMps2 * std::max(0.0f, metres);
}

void TrafficCar::limitForTurn(const LaneNetwork& lanes, float lookahead, int playerHeldWay, Limit& limit) {
    TrafficNetwork* n = network.get();
    JunctionReservations& book = n->reservations();
    const JunctionMap* junctions = book.map();
    if (!junctions) return;
    const float half = 0.5f * lengthMeters;
    float offset = -distanceMeters;  // from this car's centre to the start of the lane looked at
    int current = lane;
    bool lightBefore = false;  // a stop line this car stops at lies before the way
    for (int k = 0;; ++k) {
        if (offset - half > lookahead) return;
        for (int stop : lanes.stopLinesOn(current))
            if (stop == committedStop_) lightBefore = true;
        if (junctions->isWay(current) && !junctions->zonesOf(current).empty() &&
            -offset <= book.clearOfWayAt(current)) {
            JunctionReservations::Entry& entry = book.entry(*this, current, -offset);
            entry.progressMeters = -offset;
            const float front = offset - half;  // front bumper to the way's start; negative inside it
            const bool held = lightBefore || playerHeldWay == current;
            // Stopping short of the junction for a light or the player's car, it does not keep the
            // others waiting: it asks again when it can go.
            if (entry.granted && held && front > 0.0f && canStopWithin(front - stopMarginMeters)) book.withdraw(entry);
            if (!entry.granted) {
                const bool firstInLine = leaderAheadMeters_ >= offset;
                const float askWithin = std::max(12.0f, speedMps_ * speedMps_ / (2.0f * comfortBrakingMps2) + 6.0f);
                if (held || !firstInLine) {
                    book.withdraw(entry);
                } else if (front <= askWithin) {
                    book.ask(entry, front);
                }
                float blockedAt = 0.0f;
                if (entry.asked && book.tryGrant(entry, blockedAt)) return;
                // Short of the way it waits at the edge; a car already in it (its turn taken by a
                // car that waited too long, or put down there) waits short of the zone it must
                // keep out of. Too late to stop short of the edge, or already in that zone, it
                // drives through holding the zones.
                float room = 0.0f;
                if (front > 0.0f) {
                    room = front - stopMarginMeters;
                    if (entry.asked && !canStopWithin(room)) {
                        book.force(entry);
                        return;
                    }
                } else if (entry.asked) {
                    room = blockedAt - entry.progressMeters - kOverlapMarginMeters;
                    if (room < 0.0f) {
                        book.force(entry);
                        return;
                    }
                }
                tighten(std::sqrt(2.0f * comfortBrakingMps2 * std::max(0.0f, room)), std::max(0.0f, room),
                        TrafficHold::Junction, limit.speedMps, limit.roomMeters, limit.reason);
                return;
            }
        }
        if (k == routeCount_) return;
        offset += lanes.length(current);
        current = route_[static_cast<std::size_t>(k)];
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

void TrafficCar::followTurns(float dt, float moved) {
    JunctionReservations& book = network.get()->reservations();
    for (JunctionReservations::Entry* entry : book.entriesOf(*this)) {
        entry->progressMeters += moved;
        entry->standingSeconds = speedMps_ < 0.1f ? entry->standingSeconds + dt : 0.0f;
        if (entry->asked && !entry->granted) entry->waitedSeconds += dt;
        // Its whole length has left every zone of the way.
        if (entry->progressMeters > book.clearOfWayAt(entry->way)) book.drop(*this, entry->way);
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
    const int playerHeldWay = limitForJunction(*lanes, lookahead, limit);
    limitForTurn(*lanes, lookahead, playerHeldWay, limit);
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
    followTurns(dt, move);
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
