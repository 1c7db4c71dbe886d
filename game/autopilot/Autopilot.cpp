#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/traffic/Footprint.h"
#include "engine/traffic/TrafficCar.h"
#include "engine/traffic/TrafficNetwork.h"
#include "engine/vehicle/VehicleController.h"
#include "game/autopilot/LevelEnd.h"
#include "game/driving/GameUIManager.h"
#include "game/driving/Steering.h"
#include "game/driving/VehicleStandardInput.h"
#include "game/flow/InstantiateManager.h"
#include "game/rules/GameManager.h"
#include "game/shared/GameMode.h"

namespace game {

namespace {
constexpr float kFrontOfCentreM = 2.1f;
constexpr float kStopBeforeLineM = 1.2f;
constexpr float kLightLookaheadM = 80.0f;
constexpr float kPathHalfWidthM = 2.0f;
constexpr float kTrafficLookaheadM = 30.0f;
constexpr float kParkingFromM = 12.0f;
constexpr float kBumperContactM = 3.0f;
// Our body, seen from above, where it would be a few metres on.
constexpr float kBodyWidthM = 2.0f;
constexpr float kBodyLookM = 4.0f;
constexpr float kBodyClearanceM = 0.15f;

glm::vec2 ground(const glm::vec3& p) { return {p.x, p.z}; }

CarPose poseOf(const engine::Object& car) {
    const glm::vec3 forward = car.transform().forward();
    return {ground(car.transform().position()), std::atan2(forward.x, forward.z) * 57.2957795f};
}
}  // namespace

const char* Autopilot::ProgressName(Progress progress) {
    switch (progress) {
        case Progress::Driving: return "driving";
        case Progress::Finished: return "finished";
        case Progress::Failed: return "failed";
    }
    return "";
}

const char* Autopilot::HoldName(Hold hold) {
    switch (hold) {
        case Hold::None: return "none";
        case Hold::Bend: return "bend";
        case Hold::Light: return "light";
        case Hold::Traffic: return "traffic";
        case Hold::Crossing: return "crossing";
        case Hold::Bay: return "bay";
    }
    return "";
}

void Autopilot::start() { prepared_ = prepare(); }

bool Autopilot::prepare() {
    const InstantiateManager* setUp = InstantiateManager::instance.get();
    if (!setUp || !setUp->car.get() || !setUp->currentCar.get()) {
        finish(false, "no player's car in this scene");
        return false;
    }
    if (const VehicleStandardInput* bridge = setUp->vehicleInput.get())
        separatePedals_ = !bridge->continuousForwardAndReverse;
    switch (GameMode::gameType) {
        case GameMode::GameType::Career: {
            const int index = setUp->careerLevelIndex;
            if (!setUp->levelData || index < 0 || index >= static_cast<int>(setUp->levelData->levels.size())) {
                finish(false, "no career level was built");
                return false;
            }
            career_ = true;
            bay_ = bayOf(setUp->finishPos, setUp->finishRot);
            route_ = RoutePath(careerRoute(setUp->levelData->levels[static_cast<std::size_t>(index)], setUp->carPos, bay_));
            bayDistanceM_ = route_.project(bay_.centre);
            break;
        }
        case GameMode::GameType::Checkpoint: {
            const int index = setUp->checkpointLevelIndex;
            if (!setUp->checkpointData || index < 0 ||
                index >= static_cast<int>(setUp->checkpointData->cpLevels.size())) {
                finish(false, "no checkpoint level was built");
                return false;
            }
            route_ = RoutePath(
                checkpointRoute(setUp->checkpointData->cpLevels[static_cast<std::size_t>(index)], setUp->carPos));
            break;
        }
        case GameMode::GameType::Drift:
            drifting_ = true;
            return true;
        case GameMode::GameType::Free:
            finish(false, "Free mode has no finish to drive to");
            return false;
    }
    if (!route_.usable()) {
        finish(false, "the level has no route to follow");
        return false;
    }
    // The stop lines that lie on the route, in the direction it is driven.
    if (engine::TrafficNetwork* network = runtime().findComponent<engine::TrafficNetwork>()) {
        traffic_ = engine::Handle<engine::TrafficNetwork>(network);
        if (const engine::LaneNetwork* lanes = network->network()) {
            for (int i = 0; i < static_cast<int>(lanes->stopLines.size()); ++i) {
                const int lane = lanes->stopLines[static_cast<std::size_t>(i)].lane;
                const engine::LanePoint at = lanes->at(lane, lanes->stopDistance(i));
                const glm::vec2 p = ground(at.position);
                allStopPoints_.push_back(p);
                const glm::vec2 laneDir = ground(at.direction);
                if (glm::length(laneDir) < 1e-3f) continue;
                // Each pass of the route by the line counts when it is driven the lane's way.
                for (const float s : route_.passesNear(p, kPathHalfWidthM)) {
                    if (glm::dot(glm::normalize(laneDir), route_.directionAt(s)) >= 0.7f) stopLines_.push_back({i, s});
                }
            }
            std::sort(stopLines_.begin(), stopLines_.end(),
                      [](const RouteStopLine& a, const RouteStopLine& b) { return a.distanceM < b.distanceM; });
        }
    }
    return true;
}

void Autopilot::lateUpdate() {
    if (progress_ != Progress::Driving) return;
    const LevelEnd outcome = readLevelEnd();
    if (outcome.ended) {
        finish(outcome.success, outcome.success ? "" : outcome.reason);
        return;
    }
    if (!prepared_) return;
    const float dt = runtime().time().deltaTime;
    if (dt <= 0.0f) return;  // paused: the pedals stay as they are
    drivingSeconds_ += dt;
    if (drifting_) {
        driveDrift();
        return;
    }
    drive(dt);
}

void Autopilot::drive(float /*deltaSeconds*/) {
    const InstantiateManager* setUp = InstantiateManager::instance.get();
    const engine::Object* car = setUp ? setUp->car.get() : nullptr;
    const engine::VehicleController* controller = setUp ? setUp->currentCar.get() : nullptr;
    if (!car || !controller) {
        finish(false, "the player's car is gone");
        return;
    }
    const CarPose pose = poseOf(*car);
    const float speedMps = controller->forwardSpeed();
    routeDistanceM_ = route_.project(pose.position, routeDistanceM_, 4.0f, 25.0f);

    const float reach = pursuitLookaheadM(pursuit, speedMps);
    float steer = pursuitSteer(pursuit, pose, pursuitPoint(route_, routeDistanceM_, reach));

    hold_ = Hold::None;
    float limit = curveSpeed(speed, route_, routeDistanceM_);
    if (limit < speed.cruiseMps - 0.01f) hold_ = Hold::Bend;
    const float frontM = routeDistanceM_ + kFrontOfCentreM;
    float stopAheadM = kNoStop;  // from the front bumper to where the car must stand
    const float light = lightStop(frontM, speedMps);
    if (light < stopAheadM) {
        stopAheadM = light;
        hold_ = Hold::Light;
    }
    blockedByWaiter_ = false;
    trafficLimit(pose, speedMps, limit, stopAheadM);
    // Past the last checkpoint there is nowhere left to go: stand at the route's end rather
    // than drive on into whatever lies beyond it.
    if (!career_) stopAheadM = std::min(stopAheadM, route_.lengthM() - frontM);

    AutopilotPedals pedals = stopAheadM < kNoStop ? approachPedals(speedMps, limit, stopAheadM, speed.brakingMps2)
                                               : pedalsFor(speedMps, limit);
    if (career_ && bayDistanceM_ - routeDistanceM_ < kParkingFromM) {
        const ParkingView view{glm::dot(pose.position - bay_.centre, bay_.axis), speedMps};
        if (parkedInPlace(view, parking)) parkedHold_ = true;
        if (parkedHold_ && std::fabs(view.alongBayM) > parking.toleranceM * 2.0f) parkedHold_ = false;
        if (parkedHold_ && std::fabs(speedMps) < 0.01f) {
            parkedSeconds_ += runtime().time().deltaTime;
        } else {
            parkedSeconds_ = 0.0;
        }
        // With no rules running in this scene nothing would ever end the level: a car that
        // has stood in the bay for a second has done all a driver can.
        const GameManager* rules = GameManager::instance.get();
        if (parkedSeconds_ > 1.0 && (!rules || rules->levelTypeDelegate.empty())) {
            finish(true, "parked; no rules ended the level");
            write(pedalsFor(0.0f, 0.0f), 0.0f, 0.0f);
            return;
        }
        // A light or traffic before the bay still comes first.
        const float bayAheadM = -view.alongBayM - kFrontOfCentreM;
        if (stopAheadM >= bayAheadM - 0.5f) {
            pedals = parkedHold_ ? pedalsFor(speedMps, 0.0f) : parkingPedals(view, parking);
            hold_ = Hold::Bay;
        }
        if (pedals.gasBack > 0.0f) steer = 0.0f;  // straight back along the bay's axis
    }
    if (backOff(speedMps, pedals, steer)) hold_ = Hold::Traffic;
    write(pedals, steer, 0.0f);
    if (career_) signal();
}

bool Autopilot::backOff(float speedMps, AutopilotPedals& pedals, float& steer) {
    const float dt = runtime().time().deltaTime;
    if (const engine::TrafficCar* given = yieldTo_.get()) {
        const glm::vec3 at = given->transform().position();
        if (glm::distance(glm::vec2{at.x, at.z}, route_.pointAt(routeDistanceM_)) > kGivenWayGoneM) yieldTo_.reset();
    }
    if (backingFromM_ < 0.0f) {
        blockedSeconds_ = blockedByWaiter_ && std::fabs(speedMps) < 0.1f ? blockedSeconds_ + dt : 0.0;
        if (blockedSeconds_ < kBlockedBeforeBackingSeconds) return false;
        // Never back over a stop line just crossed, nor near any other: a red sensor may be
        // live behind or beside us, and backing into it counts as running the light.
        if (roomBehindM() < 1.0f || nearAnyStopLine()) return false;
        // A traffic car stands in our path waiting for us to clear its lane: make room, as a
        // driver would, and let it go first.
        backingFromM_ = routeDistanceM_;
        backingSeconds_ = 0.0;
        yieldTo_ = blocker_;
    }
    backingSeconds_ += dt;
    const bool farEnough = routeDistanceM_ < backingFromM_ - kBackingM || roomBehindM() < 0.5f;
    const engine::TrafficCar* blocker = blocker_.get();
    const bool released = !blocker || blocker->hold() != engine::TrafficHold::Player || blocker->speedMps() > 1.0f;
    if (farEnough || released || backingSeconds_ > 6.0) {
        backingFromM_ = -1.0f;
        blockedSeconds_ = 0.0;
        return false;
    }
    pedals = AutopilotPedals{};
    if (speedMps > 0.05f) pedals.brake = 1.0f;
    else if (speedMps > -1.0f) pedals.gasBack = 0.5f;
    steer = 0.0f;
    return true;
}

float Autopilot::standClearOfLines(float frontM, float beforeM, float conflictAheadM) const {
    const float carM = 2.0f * kFrontOfCentreM;
    for (const RouteStopLine& line : stopLines_) {
        const float lineAheadM = line.distanceM - frontM;
        // Lines the whole car is past with the sensor's depth to spare, or that lie beyond the
        // place to stand, do not matter.
        if (lineAheadM + lights.lineDepthM + carM < beforeM || lineAheadM > beforeM) continue;
        if (lineAheadM >= 0.0f) return std::min(beforeM, std::max(0.0f, lineAheadM - kStopBeforeLineM));
        // Already over it: pull forward until the tail has cleared it, if that still stops us
        // short of the other car's way; otherwise stand where we are.
        const float clearM = lineAheadM + lights.lineDepthM + carM + 0.3f;
        return clearM < conflictAheadM - 1.5f ? clearM : beforeM;
    }
    return beforeM;
}

bool Autopilot::nearAnyStopLine() const {
    const InstantiateManager* setUp = InstantiateManager::instance.get();
    const engine::Object* car = setUp ? setUp->car.get() : nullptr;
    if (!car) return true;
    const glm::vec2 at = ground(car->transform().position());
    for (const glm::vec2& p : allStopPoints_)
        if (glm::distance(p, at) < kNoBackingNearLineM) return true;
    return false;
}

float Autopilot::roomBehindM() const {
    const float rearM = routeDistanceM_ - kFrontOfCentreM;
    float room = rearM;  // the route's start counts as a line too
    for (const RouteStopLine& line : stopLines_) {
        if (line.distanceM <= rearM) room = std::min(room, rearM - line.distanceM);
    }
    return room;
}

void Autopilot::driveDrift() {
    const DriftControls c = driftControlsAt(drift, drivingSeconds_);
    AutopilotPedals pedals;
    pedals.gas = c.gas;
    write(pedals, c.steerFraction, c.handbrake);
}

float Autopilot::lightStop(float frontM, float speedMps) {
    engine::TrafficNetwork* network = traffic_.get();
    if (!network) return kNoStop;
    for (int pass = 0; pass < static_cast<int>(stopLines_.size()); ++pass) {
        const RouteStopLine& line = stopLines_[static_cast<std::size_t>(pass)];
        const float distance = line.distanceM - frontM;
        if (distance < -0.5f) continue;
        if (distance > kLightLookaheadM) break;
        const engine::TrafficLight* light = network->lightFor(line.stopLine);
        if (!light) continue;
        LightApproach approach;
        approach.state = light->state();
        approach.distanceToLineM = distance;
        // A turn just past the line slows the car while it crosses: judged at its present
        // speed, an amber it will not clear looks clearable until too late to stop for it.
        const float clearedAtM = line.distanceM + lights.carLengthM + lights.lineDepthM;
        approach.speedMps = std::min(speedMps, slowestBend(speed, route_, frontM, clearedAtM));
        if (approach.state == engine::LightState::Amber)
            approach.secondsUntilRed = secondsUntilRed(light->cycle(), light->crossing, runtime().time().time);
        const LightChoice choice = decideAtLight(approach, lights);
        if (passingPass_ == pass) {
            // Committed to an amber: carry on unless something has since slowed the car so
            // much that it would not clear, while it can still stop before the line.
            const float hardStopM = speedMps * speedMps / (2.0f * kFullBrakeMps2 * 0.8f) + 0.3f;
            if (choice == LightChoice::Go || distance < hardStopM) continue;
            passingPass_ = -1;
        }
        if (choice == LightChoice::Go) {
            if (approach.state == engine::LightState::Amber) passingPass_ = pass;
            continue;
        }
        return distance - kStopBeforeLineM;
    }
    return kNoStop;
}

void Autopilot::trafficLimit(const CarPose& pose, float speedMps, float& limit, float& stopAheadM) {
    engine::TrafficNetwork* network = traffic_.get();
    if (!network) return;
    const float frontM = routeDistanceM_ + kFrontOfCentreM;
    for (const engine::Handle<engine::TrafficCar>& handle : network->cars()) {
        const engine::TrafficCar* other = handle.get();
        if (!other || !other->isActiveAndEnabled()) continue;
        const glm::vec2 at = ground(other->transform().position());
        if (glm::distance(at, pose.position) > kTrafficLookaheadM + 25.0f) continue;
        const glm::vec3 f3 = other->transform().forward();
        glm::vec2 heading{f3.x, f3.z};
        if (glm::length(heading) < 1e-3f) continue;
        heading = glm::normalize(heading);
        // One braking for its stop line never passes it: it is where it stands by then, not
        // where its speed would carry it.
        const bool stoppingAtLine = other->hold() == engine::TrafficHold::Light;
        const glm::vec2 velocity = stoppingAtLine ? glm::vec2(0.0f) : heading * other->speedMps();
        // A traffic car standing to let us go: waiting for it too would hold both for ever.
        // Only one right in front of our bumper still stops us.
        const bool waitingForUs = other->hold() == engine::TrafficHold::Player && other->speedMps() < 1.0f;
        // Whatever it waits for, a standing car that our own body would touch within the next
        // few metres of the route stops us: turning, a car beside the path can be in the way
        // of a corner of ours.
        if (other->speedMps() < 0.5f) {
            const engine::Footprint theirs = other->footprint();
            for (float d = 0.5f; d <= kBodyLookM; d += 0.5f) {
                const glm::vec2 p = route_.pointAt(routeDistanceM_ + d);
                const glm::vec2 dir = route_.directionAt(routeDistanceM_ + d);
                const engine::Footprint ours = engine::Footprint::of({p.x, 0.0f, p.y}, {dir.x, 0.0f, dir.y},
                                                                     2.0f * kFrontOfCentreM, kBodyWidthM);
                if (!engine::overlaps(ours, theirs, kBodyClearanceM)) continue;
                if (d - 0.5f < stopAheadM) {
                    stopAheadM = d - 0.5f;
                    hold_ = Hold::Traffic;
                }
                break;
            }
        }
        // Now and over the next three seconds: where it will be, and whether that is on our path.
        bool onPathNow = false;
        for (int step = 0; step <= 6; ++step) {
            const float t = step * 0.5f;
            const glm::vec2 q = at + velocity * t;
            const float s = route_.project(q, routeDistanceM_, 0.0f, kTrafficLookaheadM + 5.0f);
            if (std::fabs(route_.sideOffset(q, s)) > kPathHalfWidthM) continue;
            if (step == 0) onPathNow = true;
            const float ahead = s - frontM;
            if (ahead < -1.5f || ahead > kTrafficLookaheadM) continue;
            const bool sameWay = glm::dot(heading, route_.directionAt(s)) > 0.7f;
            // Off our path now, in it ahead of us and going our way soon: it is coming into the
            // street we are turning into, and has the way; give it the way as a crossing car.
            // Only while we can still stop short of where it will be: already there, stopping
            // would leave us standing across its way and over the line behind us.
            if (sameWay && !onPathNow && !waitingForUs) {
                const float before = ahead - 3.5f;
                if (before > 1.0f && before < stopAheadM) {
                    stopAheadM = before;
                    hold_ = Hold::Crossing;
                }
                break;
            }
            // Once we have backed off for a car we give it the way until it has gone. One
            // waiting ahead in our own lane is followed like any other.
            const bool givingWay = yieldTo_.get() == other;
            if (waitingForUs && !sameWay && !givingWay && !(step == 0 && ahead < kBumperContactM)) break;
            if (waitingForUs && !sameWay) {
                blockedByWaiter_ = true;
                blocker_ = handle;
            }
            if (sameWay && step == 0) {
                // A car ahead in our lane: keep the gap, close it only as fast as it drives.
                const float gapM = ahead - other->lengthMeters * 0.5f;
                const float lead = std::max(other->speedMps(), 0.0f);
                const float allowed =
                    std::sqrt(lead * lead + 2.0f * speed.brakingMps2 * std::max(0.0f, gapM - 3.0f - 0.8f * speedMps));
                if (allowed < limit) {
                    limit = allowed;
                    hold_ = Hold::Traffic;
                }
                if (gapM - 3.0f < stopAheadM && lead < 0.5f) {
                    stopAheadM = gapM - 3.0f;
                    hold_ = Hold::Traffic;
                }
            } else if (!sameWay) {
                // Crossing or coming towards us: give way before the place it will be.
                const float before = standClearOfLines(frontM, ahead - 3.5f, ahead);
                if (before < stopAheadM) {
                    stopAheadM = before;
                    hold_ = Hold::Crossing;
                }
            }
            // A car that keeps our way is followed by where it is now, not where it will be.
            break;
        }
    }
}

void Autopilot::signal() {
    GameUIManager* ui = GameUIManager::instance.get();
    if (!ui) return;
    if (ui->isLeftImageOn && !ui->buttonPressedLeft) ui->SignalLeft();
    if (ui->isRightImageOn && !ui->buttonPressedRight) ui->SignalRight();
    if (!ui->isLeftImageOn && !ui->isRightImageOn) {
        if (ui->buttonPressedLeft) ui->SignalLeft();
        if (ui->buttonPressedRight) ui->SignalRight();
    }
}

void Autopilot::write(const AutopilotPedals& pedals, float steerFraction, float handbrake) {
    VehicleStandardInput::gas = pedals.gas;
    VehicleStandardInput::handbrake = handbrake;
    if (separatePedals_) {
        // With separate pedals the reverse pedal is the brake and the brake pedal is not read.
        VehicleStandardInput::gasBack = pedals.brake;
        VehicleStandardInput::brake = 0.0f;
    } else {
        VehicleStandardInput::gasBack = pedals.gasBack;
        VehicleStandardInput::brake = pedals.brake;
    }
    Steering::wheelAngle = std::clamp(steerFraction, -1.0f, 1.0f) * Steering::maximumSteeringAngle;
}

void Autopilot::finish(bool success, std::string message) {
    progress_ = success ? Progress::Finished : Progress::Failed;
    message_ = std::move(message);
}

void Autopilot::onDestroy() {
    // Let go of everything, as a player's hands would leave the controls.
    if (progress_ == Progress::Driving) write({}, 0.0f, 0.0f);
}

}  // namespace game
