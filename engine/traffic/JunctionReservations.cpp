/*
 * Keeps one entry for each car and way and decides when a waiting car may go. A car is put in the
 * book with entry(), takes its place in line with ask(), and then calls tryGrant() until its turn
 * comes; withdraw() gives the turn back and drop() ends the entry. The step counter that
 * beginStep() raises orders the askers, and a car that asked in the current step is refused until
 * a later one.
 */
#include "engine/traffic/JunctionReservations.h"

#include <algorithm>
#include <cmath>

#include "engine/traffic/TrafficCar.h"

namespace engine {

namespace {
constexpr float kStandingMps = 0.1f;
constexpr float kSameDistanceMeters = 0.01f;
}  // namespace

// Entries name ways by their number in the old map, so another map empties the book, grants
// included. The same pointer again leaves every turn as it is.
void JunctionReservations::setMap(std::shared_ptr<const JunctionMap> map) {
    if (map == map_) return;
    map_ = std::move(map);
    entries_.clear();
}

void JunctionReservations::beginStep() {
    ++step_;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->car; });
}

JunctionReservations::Entry& JunctionReservations::entry(TrafficCar& car, int way, float progressMeters) {
    // An entry that exists comes back unchanged and `progressMeters` is ignored, so the caller has
    // to update the progress itself.
    if (Entry* e = find(car, way)) return *e;
    auto made = std::make_unique<Entry>();
    made->car = Handle<TrafficCar>(&car);
    made->way = way;
    made->progressMeters = progressMeters;
    entries_.push_back(std::move(made));
    return *entries_.back();
}

JunctionReservations::Entry* JunctionReservations::find(const TrafficCar& car, int way) {
    for (const auto& e : entries_)
        if (e->way == way && e->car.get() == &car) return e.get();
    return nullptr;
}

std::vector<JunctionReservations::Entry*> JunctionReservations::entriesOf(const TrafficCar& car) {
    std::vector<Entry*> out;
    for (const auto& e : entries_)
        if (e->car.get() == &car) out.push_back(e.get());
    return out;
}

void JunctionReservations::drop(const TrafficCar& car, int way) {
    std::erase_if(entries_, [&](const std::unique_ptr<Entry>& e) { return e->way == way && e->car.get() == &car; });
}

void JunctionReservations::dropAll(const TrafficCar& car) {
    std::erase_if(entries_, [&](const std::unique_ptr<Entry>& e) { return !e->car || e->car.get() == &car; });
}

void JunctionReservations::ask(Entry& e, float frontToWayMeters) {
    // Asking again changes nothing, so a car can ask every step without losing its place or its
    // waiting time.
    if (e.asked) return;
    e.asked = true;
    e.granted = false;
    e.askedAtStep = step_;
    e.askedFromMeters = frontToWayMeters;
    e.waitedSeconds = 0.0f;
}

void JunctionReservations::withdraw(Entry& e) {
    e.asked = false;
    e.granted = false;
    e.waitedSeconds = 0.0f;
}

bool JunctionReservations::earlier(const Entry& a, const Entry& b) const {
    // Two cars asking in step 40 from 8.000 m and 8.004 m differ by less than 0.01 m, so the lower
    // way goes first.
    if (a.askedAtStep != b.askedAtStep) return a.askedAtStep < b.askedAtStep;
    // As near as makes no difference (rounding of where each was put) is a tie.
    if (std::fabs(a.askedFromMeters - b.askedFromMeters) > kSameDistanceMeters) return a.askedFromMeters < b.askedFromMeters;
    return a.way < b.way;
}

float JunctionReservations::clearOfWayAt(int way) const {
    // With no map or no zones the result is below any progress, which reads as already clear.
    float clear = -1e30f;
    if (map_)
        for (const ConflictZone& z : map_->zonesOf(way)) clear = std::max(clear, z.leaveMeters);
    return clear;
}

bool JunctionReservations::tryGrant(Entry& e, float& blockedAtMeters) {
    blockedAtMeters = 1e30f;
    if (e.granted) return true;
    if (!map_ || !e.asked) return false;
    // Every car that asked in the same step is known by the next one, so none of them is served
    // before a car that asked at the same time from nearer.
    if (e.askedAtStep >= step_) {
        for (const ConflictZone& z : map_->zonesOf(e.way))
            if (e.progressMeters <= z.leaveMeters) blockedAtMeters = std::min(blockedAtMeters, z.enterMeters);
        return false;
    }
    const bool patient = e.waitedSeconds >= patienceSeconds;
    std::vector<Entry*> overridden;
    bool blocked = false;
    for (const ConflictZone& z : map_->zonesOf(e.way)) {
        if (e.progressMeters > z.leaveMeters) continue;  // already past this one
        // Each car's progress is measured along its own way, so the other car is compared with the
        // mirrored zone and this one with `z`.
        const ConflictZone& theirs = map_->zonesOf(z.other)[static_cast<std::size_t>(z.mirror)];
        for (const auto& other : entries_) {
            Entry& q = *other;
            if (q.way != z.other || !q.car || q.car.get() == e.car.get()) continue;
            if (q.progressMeters > theirs.leaveMeters) continue;  // it has left this zone
            const TrafficCar* car = q.car.get();
            const bool moving = car->speedMps() >= kStandingMps;
            bool stops = false;
            if (q.progressMeters >= theirs.enterMeters) {
                stops = true;  // its body may be in the zone now
            } else if (q.granted) {
                // With the stock values, a car that has waited 6 s passes over a holder that has
                // stood for 3 s short of the zone.
                stops = !(patient && !moving && q.standingSeconds >= stuckSeconds);
                if (!stops) overridden.push_back(&q);
            } else if (q.asked && earlier(q, e)) {
                // A patient car passes an earlier asker as soon as that one stands. It holds no
                // grant, so there is nothing to withdraw.
                stops = !(patient && !moving);
            }
            if (stops) {
                blocked = true;
                blockedAtMeters = std::min(blockedAtMeters, z.enterMeters);
            }
        }
    }
    if (blocked) return false;
    // Turns are taken only once nothing else blocks; done inside the loop, a car could lose its
    // grant to one that still cannot go.
    for (Entry* q : overridden) withdraw(*q);
    e.granted = true;
    return true;
}

}  // namespace engine
