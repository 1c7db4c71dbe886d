/*
 * Keeps a population of traffic cars in a ring around the player by drawing random places on the
 * lanes and rejecting the unsuitable ones. Each physics step first removes cars that are too far
 * away, which frees places in the count, and then tries to add new ones. The first step after
 * enabling fills the whole population at once; later steps add one car at most. The list of
 * handles may hold dead entries between sweeps, so the count looks at live ones only. Lowering the
 * count removes nobody: surplus cars leave by distance.
 */
#include "engine/traffic/TrafficSpawner.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/traffic/JunctionMap.h"
#include "engine/traffic/LaneNetwork.h"
#include "engine/traffic/TrafficCar.h"
#include "engine/traffic/TrafficNetwork.h"

namespace engine {

namespace {
constexpr float kSpawnSpeedShare = 0.5f;
constexpr int kMaxCars = 500;
constexpr int kMaxAttemptsPerStep = 64;
// Below this speed the direction of travel says too little to aim the cone by.
constexpr float kMovingMps = 1.0f;
// A car put down this near a junction would be in it, or at its edge before it could ask for
// its turn.
constexpr float kClearOfJunctionMeters = 12.0f;

// Deactivated first: the physics system lets go of an object's body when told while the
// object still exists; told only from the destroy hooks, it would keep the body in the world.
void despawn(Runtime& runtime, TrafficCar& car) {
    car.object().setActive(false);
    runtime.destroy(car.object());
}
}  // namespace

TrafficNetwork* TrafficSpawner::net() {
    if (TrafficNetwork* n = network.get()) return n;
    network = Handle<TrafficNetwork>(runtime().findComponent<TrafficNetwork>());
    return network.get();
}

int TrafficSpawner::liveCount() const {
    return static_cast<int>(std::count_if(spawned_.begin(), spawned_.end(), [](const Handle<TrafficCar>& c) { return bool(c); }));
}

glm::vec3 TrafficSpawner::centre() {
    TrafficNetwork* n = net();
    Object* player = n ? n->player() : nullptr;
    return player ? player->transform().position() : transform().position();
}

// Asks the next physics step for a full first fill again.
void TrafficSpawner::onEnable() { filled_ = false; }

void TrafficSpawner::onDisable() { removeAll(); }

void TrafficSpawner::removeAll() {
    for (const Handle<TrafficCar>& car : spawned_)
        if (TrafficCar* c = car.get()) despawn(runtime(), *c);
    spawned_.clear();
    filled_ = false;
}

void TrafficSpawner::despawnFar(const glm::vec3& around) {
    for (Handle<TrafficCar>& car : spawned_) {
        TrafficCar* c = car.get();
        if (c && glm::distance(c->transform().position(), around) > despawnDistanceMeters) {
            despawn(runtime(), *c);
            // Emptying the handle makes the erase below drop this car along with those destroyed
            // elsewhere.
            car.reset();
        }
    }
    spawned_.erase(std::remove_if(spawned_.begin(), spawned_.end(), [](const Handle<TrafficCar>& c) { return !c; }),
                   spawned_.end());
}

// Draws one place and tests it, with the lane and distance tests ahead of the scans over all cars.
// The car is made last, so a rejected place leaves nothing to undo.
bool TrafficSpawner::trySpawn(const glm::vec3& around, float minDistance, bool aheadOrBehind) {
    TrafficNetwork* n = net();
    const LaneNetwork* lanes = n ? n->network() : nullptr;
    if (!lanes || lanes->totalLength() <= 0.0f) return false;
    // Even over the length of road, so short junction lanes are not crowded.
    const auto [lane, distance] = lanes->locate(runtime().random().range(0.0f, lanes->totalLength()));
    if (!lanes->usable(lane)) return false;
    if (const JunctionMap* junctions = n->junctions()) {
        if (junctions->isWay(lane)) return false;
        // On a 50 m lane that forks, a place at 40 m is refused because only 10 m remain; one at
        // 38 m passes.
        if (lanes->next(lane).size() > 1 && lanes->length(lane) - distance < kClearOfJunctionMeters) return false;
        if (junctions->leavesJunction(lane) && distance < kClearOfJunctionMeters) return false;
    }
    const glm::vec3 position = lanes->at(lane, distance).position;
    // Measured in a straight line, not along the road.
    const float away = glm::distance(position, around);
    if (away < minDistance || away > radiusMeters) return false;
    glm::vec3 travel = n->playerVelocity();
    travel.y = 0.0f;
    // At 90 degrees or more each direction would pass, so the test is skipped. Height is left out
    // on both sides, so slopes do not matter.
    if (aheadOrBehind && coneDegrees < 90.0f && glm::dot(travel, travel) > kMovingMps * kMovingMps) {
        glm::vec3 offset = position - around;
        offset.y = 0.0f;
        // The absolute value makes the cone open both ways. With 60 degrees the cosine is 0.5, so
        // a place 100 m off must lie at least 50 m ahead or behind. Scaling by the offset's length
        // avoids normalising an offset that may be zero.
        const float along = std::fabs(glm::dot(glm::normalize(travel), offset));
        if (along < std::cos(glm::radians(std::max(0.0f, coneDegrees))) * glm::length(offset)) return false;
    }
    for (const Handle<TrafficCar>& other : n->cars()) {
        const TrafficCar* c = other.get();
        if (c && glm::distance(c->transform().position(), position) < minSpacingMeters) return false;
    }
    // Cars made this step have not started yet, so the network does not know them.
    for (const Handle<TrafficCar>& other : spawned_) {
        const TrafficCar* c = other.get();
        if (c && glm::distance(c->transform().position(), position) < minSpacingMeters) return false;
    }
    TrafficCar* car = makeCar(position);
    if (!car) return false;
    // net() has already filled this handle, so the car drives on the same network the place was
    // drawn from.
    car->network = network;
    // With a limit of 14 m/s and a speed factor of 1, the car starts at 7 m/s.
    car->placeOn(lane, distance, kSpawnSpeedShare * lanes->speedLimit(lane) * car->speedFactor);
    spawned_.emplace_back(*car);
    return true;
}

// Falls back to a bare object when the list is empty, the chosen entry is null or no copy was
// made. A copy without a TrafficCar gets one added.
TrafficCar* TrafficSpawner::makeCar(const glm::vec3& position) {
    Object* made = nullptr;
    if (!templates.empty()) {
        const auto& chosen = templates[static_cast<std::size_t>(runtime().random().range(0, static_cast<int>(templates.size())))];
        if (chosen) made = runtime().instantiate(*chosen, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &object());
    }
    if (!made) {
        made = &runtime().createObject("TrafficCar", &object());
        made->transform().setPosition(position);
    }
    TrafficCar* car = made->getComponent<TrafficCar>();
    return car ? car : &made->addComponent<TrafficCar>();
}

void TrafficSpawner::fixedUpdate() {
    TrafficNetwork* n = net();
    if (!n || !n->network()) return;
    // Scene data may ask for anything; a frame must stay a frame.
    count = std::clamp(count, 0, kMaxCars);
    attemptsPerStep = std::clamp(attemptsPerStep, 1, kMaxAttemptsPerStep);
    const glm::vec3 around = centre();
    despawnFar(around);
    if (!filled_) {
        // Set before the tries, so a fill that falls short is not repeated; the later steps make
        // up the rest. With the defaults it has 20 * 6 * 4 = 480 tries.
        filled_ = true;
        for (int tries = count * attemptsPerStep * 4; tries > 0 && liveCount() < count; --tries)
            trySpawn(around, initialMinDistanceMeters, false);
        return;
    }
    // Stops at the first success. If all tries fail, the next step goes on.
    for (int tries = attemptsPerStep; tries > 0 && liveCount() < count; --tries)
        if (trySpawn(around, minSpawnDistanceMeters, true)) break;
}

}  // namespace engine
