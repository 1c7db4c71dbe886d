#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/traffic/JunctionMap.h"

namespace engine {

class TrafficCar;

// Whose turn it is at the junctions. A traffic car coming up to a way through a junction is
// entered here with how far along the way it is; once it is first in line and wants to go it
// asks, and it enters the way only once it is granted: when no other car stands in, holds, or
// asked earlier for a zone that conflicts with one of its way's. A grant lasts, zone by zone,
// until the car's whole length has left the zone. Arrival order is the order of asking, ties
// going to the car that was nearer the junction, then to the lower way.
//
// Nobody waits for ever: a car that has waited `patienceSeconds` goes as soon as nothing moving
// stands in its way, taking the turn of any car that was granted but has since stood still for
// `stuckSeconds` short of the zone (that one asks again).
class JunctionReservations {
public:
    struct Entry {
        Handle<TrafficCar> car;
        int way = -1;
        float progressMeters = 0.0f;  // the car's centre along the way, negative before it
        bool asked = false;
        bool granted = false;
        std::uint64_t askedAtStep = 0;
        float askedFromMeters = 0.0f;  // its front's distance to the way when it asked
        float waitedSeconds = 0.0f;    // since it asked, while not granted
        float standingSeconds = 0.0f;  // while the car stands still
    };

    float patienceSeconds = 6.0f;
    float stuckSeconds = 3.0f;

    void setMap(std::shared_ptr<const JunctionMap> map);
    const JunctionMap* map() const { return map_.get(); }

    // Called once a physics step, before the cars move: a new step for the arrival order, and
    // entries of cars that are gone are let go.
    void beginStep();
    std::uint64_t step() const { return step_; }

    // The car's entry for the way, made (not asking) when there is none. Entries stay where
    // they are until dropped.
    Entry& entry(TrafficCar& car, int way, float progressMeters);
    Entry* find(const TrafficCar& car, int way);
    // Every entry of the car.
    std::vector<Entry*> entriesOf(const TrafficCar& car);
    void drop(const TrafficCar& car, int way);
    void dropAll(const TrafficCar& car);

    void ask(Entry& e, float frontToWayMeters);
    void withdraw(Entry& e);

    // Grants the entry when its turn has come. When it has not, `blockedAtMeters` is where on
    // its way the first zone it must keep out of begins.
    bool tryGrant(Entry& e, float& blockedAtMeters);
    // Grants the entry whatever else holds: for a car that can no longer stop short of its way
    // or already stands in it.
    void force(Entry& e) { e.granted = e.asked = true; }

    // Metres along the way past which the car holds nothing there any more.
    float clearOfWayAt(int way) const;
    const std::vector<std::unique_ptr<Entry>>& entries() const { return entries_; }

private:
    bool earlier(const Entry& a, const Entry& b) const;

    std::shared_ptr<const JunctionMap> map_;
    std::vector<std::unique_ptr<Entry>> entries_;  // apart, so an entry stays put while others come and go
    std::uint64_t step_ = 1;
};

}  // namespace engine
