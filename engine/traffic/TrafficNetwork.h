#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/traffic/JunctionReservations.h"
#include "engine/traffic/LaneNetwork.h"
#include "engine/traffic/TrafficLight.h"

namespace engine {

class TrafficCar;

// The roads of a world as traffic sees them: the lane network, the lights its stop lines name,
// the traffic cars driving on it, whose turn it is at each junction, and the player's car they
// give way to. One per world; the cars and the spawner find it in the scene when nothing names
// it.
class TrafficNetwork : public Component {
public:
    std::shared_ptr<LaneNetwork> lanes;  // field "lanes": an asset path
    std::string playerTag = "Player";
    // The largest traffic car on these roads, which the junctions' conflict zones are worked
    // out for: a larger one could touch another at a junction.
    float carLengthMeters = 4.2f;
    float carWidthMeters = 1.8f;
    float clearanceMeters = 0.3f;  // kept free around each car at a junction

    // Prepared lanes, or null when there are none.
    const LaneNetwork* network() const { return lanes && lanes->prepared() ? lanes.get() : nullptr; }
    // For worlds built in code: prepares the network and logs what was wrong with it.
    void setLanes(std::shared_ptr<LaneNetwork> network);

    // The light governing a stop line, or null (no id, or no light with it in the scene).
    TrafficLight* lightFor(int stopLine);

    // The first active object with `playerTag`, looked for again at most twice a second
    // while there is none.
    Object* player();
    // The player's velocity over the last physics step, m/s (zero without a player).
    glm::vec3 playerVelocity() const { return playerVelocity_; }

    // Cars register while enabled; the list holds only live ones after each step.
    void addCar(TrafficCar& car);
    void removeCar(TrafficCar& car);
    const std::vector<Handle<TrafficCar>>& cars() const { return cars_; }

    JunctionReservations& reservations() { return reservations_; }
    // The ways through the junctions and their conflicts (null without prepared lanes).
    const JunctionMap* junctions() const { return reservations_.map(); }

protected:
    void awake() override;
    void fixedUpdate() override;

private:
    void prepareLanes();

    std::vector<Handle<TrafficCar>> cars_;
    JunctionReservations reservations_;
    std::vector<Handle<TrafficLight>> lights_;  // by stop line
    std::vector<bool> lightWarned_;
    Handle<Object> player_;
    int playerSearchWait_ = 0;
    glm::vec3 lastPlayerPosition_{0.0f};
    bool hasLastPlayerPosition_ = false;
    glm::vec3 playerVelocity_{0.0f};
};

}  // namespace engine
