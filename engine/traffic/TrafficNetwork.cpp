/*
 * Holds what traffic shares within one world: the lanes, the light behind each stop line, the
 * registered cars, the turns at junctions and the player's motion. Preparing the lanes empties the
 * light cache and gives the reservations a junction map worked out for this network's car size.
 * Each physics step then sweeps out dead cars, opens a new reservation step and samples the
 * player. The player's velocity is the difference between two sampled positions, so it needs two
 * steps in a row with a player.
 */
#include "engine/traffic/TrafficNetwork.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/traffic/TrafficCar.h"

namespace engine {

namespace {

// Counted in physics steps, so the pause depends on the step length: at 0.02 s, 25 steps make half
// a second.
constexpr int kPlayerSearchSteps = 25;

// Depth first, parent before children. An inactive object ends the search of its whole branch.
Object* findTagged(Object& object, const std::string& tag) {
    if (!object.activeInHierarchy()) return nullptr;
    if (object.tag == tag) return &object;
    for (const Handle<Object>& child : object.children())
        if (Object* c = child.get())
            if (Object* found = findTagged(*c, tag)) return found;
    return nullptr;
}

}  // namespace

void TrafficNetwork::setLanes(std::shared_ptr<LaneNetwork> network) {
    lanes = std::move(network);
    if (lanes) lanes->prepare();
    prepareLanes();
}

void TrafficNetwork::awake() { prepareLanes(); }

void TrafficNetwork::prepareLanes() {
    // Both lists are indexed by stop line, so entries left from another network would point at the
    // wrong lights.
    lights_.clear();
    lightWarned_.clear();
    if (!lanes) {
        reservations_.setMap(nullptr);
        return;
    }
    // A network shared by several worlds is prepared once per run.
    if (!lanes->prepared()) {
        for (const std::string& problem : lanes->prepare())
            runtime().log().warning("traffic: " + (lanes->path.empty() ? std::string("lanes") : lanes->path) + ": " +
                                    problem);
    }
    lights_.resize(lanes->stopLines.size());
    lightWarned_.assign(lanes->stopLines.size(), false);
    // Scene data may hold anything; a junction map of absurd cars would stop every junction.
    const auto fit = [](float& value, float low, float high, float fallback) {
        // A bad value takes the default, not the nearest limit: a length of 50 becomes 4.2, not
        // 30.
        value = std::isfinite(value) && value >= low && value <= high ? value : fallback;
    };
    fit(carLengthMeters, 0.5f, 30.0f, 4.2f);
    fit(carWidthMeters, 0.3f, 5.0f, 1.8f);
    fit(clearanceMeters, 0.0f, 2.0f, 0.3f);
    reservations_.setMap(lanes->prepared() ? lanes->junctions({.carLengthMeters = carLengthMeters,
                                                                .carWidthMeters = carWidthMeters,
                                                                .clearanceMeters = clearanceMeters})
                                           : nullptr);
}

TrafficLight* TrafficNetwork::lightFor(int stopLine) {
    if (!lanes || stopLine < 0 || stopLine >= static_cast<int>(lights_.size())) return nullptr;
    const auto index = static_cast<std::size_t>(stopLine);
    // A light that has died leaves an empty handle, which leads to a new search by id.
    if (TrafficLight* light = lights_[index].get()) return light;
    const std::string& id = lanes->stopLines[index].light;
    if (id.empty() || lightWarned_[index]) return nullptr;
    for (TrafficLight* light : runtime().findComponents<TrafficLight>(true)) {
        if (light->id == id) {
            lights_[index] = Handle<TrafficLight>(light);
            return light;
        }
    }
    // Traffic then drives through; the warning comes once, not every step.
    lightWarned_[index] = true;
    runtime().log().warning("traffic: stop line " + std::to_string(stopLine) + " names the light \"" + id +
                            "\", which is not in the scene");
    return nullptr;
}

Object* TrafficNetwork::player() {
    // The cached object is checked on each call, because it may have been switched off or given
    // another tag.
    if (Object* p = player_.get(); p && p->activeInHierarchy() && p->tag == playerTag) return p;
    player_.reset();
    if (playerSearchWait_ > 0) return nullptr;
    for (Object* root : runtime().roots()) {
        if (Object* found = findTagged(*root, playerTag)) {
            player_ = Handle<Object>(found);
            return found;
        }
    }
    playerSearchWait_ = kPlayerSearchSteps;
    return nullptr;
}

void TrafficNetwork::addCar(TrafficCar& car) {
    Handle<TrafficCar> handle(car);
    // Registering twice keeps one entry.
    if (std::find(cars_.begin(), cars_.end(), handle) == cars_.end()) cars_.push_back(handle);
}

void TrafficNetwork::removeCar(TrafficCar& car) {
    Handle<TrafficCar> handle(car);
    cars_.erase(std::remove(cars_.begin(), cars_.end(), handle), cars_.end());
    // A car switched off is off the roads: it holds no turn at any junction.
    reservations_.dropAll(car);
}

void TrafficNetwork::fixedUpdate() {
    cars_.erase(std::remove_if(cars_.begin(), cars_.end(), [](const Handle<TrafficCar>& c) { return !c; }), cars_.end());
    reservations_.beginStep();
    // Counted down before player() is called, so a search that fails in one step is repeated 25
    // steps later.
    if (playerSearchWait_ > 0) --playerSearchWait_;
    Object* p = player();
    if (!p) {
        // Forgetting the old position keeps a player who returns elsewhere from showing one huge
        // velocity.
        hasLastPlayerPosition_ = false;
        playerVelocity_ = glm::vec3(0.0f);
        return;
    }
    const glm::vec3 position = p->transform().position();
    const float step = runtime().time().fixedDeltaTime;
    // Moving 0.5 m in a 0.02 s step gives 25 m/s.
    playerVelocity_ = hasLastPlayerPosition_ && step > 0.0f ? (position - lastPlayerPosition_) / step : glm::vec3(0.0f);
    lastPlayerPosition_ = position;
    hasLastPlayerPosition_ = true;
}

}  // namespace engine
