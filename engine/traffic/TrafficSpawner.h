#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class Object;
class TrafficCar;
class TrafficNetwork;

// Keeps `count` traffic cars on the lanes around the player (around the spawner's object when
// there is no player): new cars appear on a lane between `minSpawnDistanceMeters` and
// `radiusMeters` away, out of sight ahead or behind, never close to another car ("ahead or
// behind": within `coneDegrees` of the player's direction of travel, either way, while the
// player moves; anywhere in the ring when it stands still); cars beyond
// `despawnDistanceMeters` go. Each car is a copy of a template chosen at random (a bare box
// car when the list is empty), made a child of the spawner's object. Every choice comes from
// the runtime's random numbers, so a seed replays the same traffic.
//
// Switching the component off, or deactivating its object, removes the cars it made and
// spawns no more until it is switched on again.
class TrafficSpawner : public Component {
public:
    Handle<TrafficNetwork> network;  // empty: the first one in the scene
    std::vector<std::shared_ptr<Template>> templates;
    int count = 20;
    float radiusMeters = 150.0f;
    float minSpawnDistanceMeters = 60.0f;
    float despawnDistanceMeters = 180.0f;
    // The first fill may place cars closer, so a level starts with traffic in view.
    float initialMinDistanceMeters = 15.0f;
    float minSpacingMeters = 12.0f;  // from any other traffic car
    int attemptsPerStep = 6;
    float coneDegrees = 60.0f;  // 90 or more: anywhere in the ring

    int liveCount() const;
    const std::vector<Handle<TrafficCar>>& spawned() const { return spawned_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

private:
    TrafficNetwork* net();
    glm::vec3 centre();
    void despawnFar(const glm::vec3& centre);
    // One try at a place between the two distances; false when the place drawn was unusable.
    bool trySpawn(const glm::vec3& centre, float minDistance, bool aheadOrBehind);
    TrafficCar* makeCar(const glm::vec3& position);
    void removeAll();

    std::vector<Handle<TrafficCar>> spawned_;
    bool filled_ = false;
};

}  // namespace engine
