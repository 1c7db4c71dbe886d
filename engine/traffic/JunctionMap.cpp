/*
 * Finds where cars on different ways through a junction would get in each other's path. The
 * constructor classifies lanes from their successor lists, sweeps a car's footprint along each
 * way, and compares the ways pairwise to record conflict zones. Each zone is kept on both ways,
 * sorted by where it begins and linked to its counterpart by index. The queries afterwards only
 * read these tables.
 */
#include "engine/traffic/JunctionMap.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/traffic/Footprint.h"
#include "engine/traffic/LaneNetwork.h"

namespace engine {

namespace {

// A way's footprints from a reach before its start to a reach past its end.
struct SweptWay {
    int lane = -1;
    std::vector<float> at;  // centre position of each footprint along the way
    std::vector<Footprint> footprints;
    glm::vec2 low{0.0f}, high{0.0f};  // bounding box of them all, clearance included
};

// Cheap rejection before the footprint-by-footprint comparison. Boxes that only touch still count
// as meeting.
bool boxesMeet(const SweptWay& a, const SweptWay& b) {
    return a.low.x <= b.high.x && b.low.x <= a.high.x && a.low.y <= b.high.y && b.low.y <= a.high.y;
}

}  // namespace

// The order matters: pointAlong reads before_ and after_, so both must be complete before the
// sweep, and mirrors can be set only once the zones have been sorted.
JunctionMap::JunctionMap(const LaneNetwork& lanes, const Def& def) : def_(def) {
    const int count = lanes.laneCount();
    isWay_.assign(static_cast<std::size_t>(count), 0);
    before_.assign(static_cast<std::size_t>(count), -1);
    after_.assign(static_cast<std::size_t>(count), -1);
    zones_.assign(static_cast<std::size_t>(count), {});
    std::vector<int> entries(static_cast<std::size_t>(count), 0);
    for (int lane = 0; lane < count; ++lane) {
        const std::span<const int> next = lanes.next(lane);
        // Stays -1 where a lane forks or ends, since there is then no single lane to continue on.
        if (next.size() == 1) after_[static_cast<std::size_t>(lane)] = next[0];
        for (int target : next) {
            // A way is a lane that some lane offers as one of several successors.
            if (next.size() > 1) isWay_[static_cast<std::size_t>(target)] = 1;
            // The first entry sets the predecessor and any further one clears it, so a lane where
            // several merge keeps -1.
            if (entries[static_cast<std::size_t>(target)]++ == 0) before_[static_cast<std::size_t>(target)] = lane;
            else before_[static_cast<std::size_t>(target)] = -1;
        }
    }
    leavesJunction_.assign(static_cast<std::size_t>(count), 0);
    for (int lane = 0; lane < count; ++lane)
        if (isWay_[static_cast<std::size_t>(lane)])
            for (int target : lanes.next(lane)) leavesJunction_[static_cast<std::size_t>(target)] = 1;
    // How far a car's centre is from a way's end when its bumper is a clearance away from that
    // end.
    reach_ = 0.5f * def_.carLengthMeters + def_.clearanceMeters;
    // The lower bound keeps the sweep finite, since a step of zero would never reach the end.
    const float step = std::max(0.05f, def_.sampleMeters);
    // Centre-to-corner distance plus clearance, so the bounding box holds the car whatever its
    // heading.
    const float grow = std::hypot(0.5f * def_.carLengthMeters, 0.5f * def_.carWidthMeters) + def_.clearanceMeters;

    std::vector<SweptWay> swept;
    for (int lane = 0; lane < count; ++lane) {
        if (!isWay_[static_cast<std::size_t>(lane)]) continue;
        SweptWay s;
        s.lane = lane;
        const float end = lanes.length(lane) + reach_;
        const float axle = 0.3f * def_.carLengthMeters;
        for (float at = -reach_;; at += step) {
            // Puts the last sample exactly on the end: for a 10.2 m way with reach 3 and step 0.5,
            // the sample at 13.5 becomes 13.2 and the loop stops.
            at = std::min(at, end);
            // Headed along the chord between the axles, as a traffic car is posed.
            const glm::vec3 centre = pointAlong(lanes, lane, at);
            const glm::vec3 forward = pointAlong(lanes, lane, at + axle) - pointAlong(lanes, lane, at - axle);
            s.at.push_back(at);
            s.footprints.push_back(Footprint::of(centre, forward, def_.carLengthMeters, def_.carWidthMeters));
            const glm::vec2 c{centre.x, centre.z};
            // The first footprint sets the box outright; merging with the initial zeros would
            // stretch it to the world origin.
            s.low = s.footprints.size() == 1 ? c - grow : glm::min(s.low, c - grow);
            s.high = s.footprints.size() == 1 ? c + grow : glm::max(s.high, c + grow);
            if (at >= end) break;
        }
        swept.push_back(std::move(s));
    }

    for (std::size_t i = 0; i < swept.size(); ++i) {
        for (std::size_t j = i + 1; j < swept.size(); ++j) {
            const SweptWay& a = swept[i];
            const SweptWay& b = swept[j];
            if (!boxesMeet(a, b)) continue;
            // Inverted limits that the first overlap replaces. If none is found, enter stays above
            // leave and the pair is dropped.
            float aEnter = 1e30f, aLeave = -1e30f, bEnter = 1e30f, bLeave = -1e30f;
            for (std::size_t p = 0; p < a.footprints.size(); ++p) {
                for (std::size_t q = 0; q < b.footprints.size(); ++q) {
                    // Half a clearance each: the two cars keep a clearance between them.
                    if (!overlaps(a.footprints[p], b.footprints[q], 0.5f * def_.clearanceMeters)) continue;
                    // One interval spans all overlaps of the pair: hits at 2, 3 and 7 m give a
                    // zone from 2 to 7. Positions are those of the car's centre and can be
                    // negative or lie past the way's end.
                    aEnter = std::min(aEnter, a.at[p]);
                    aLeave = std::max(aLeave, a.at[p]);
                    bEnter = std::min(bEnter, b.at[q]);
                    bLeave = std::max(bLeave, b.at[q]);
                }
            }
            if (aEnter > aLeave) continue;
            auto& za = zones_[static_cast<std::size_t>(a.lane)];
            auto& zb = zones_[static_cast<std::size_t>(b.lane)];
            za.push_back({b.lane, -1, aEnter, aLeave});
            zb.push_back({a.lane, -1, bEnter, bLeave});
        }
    }
    // Sorted by where they begin; each pair of ways conflicts once, so a zone's mirror is the
    // one entry of the other way's list that names this way.
    for (auto& zones : zones_)
        std::stable_sort(zones.begin(), zones.end(),
                         [](const ConflictZone& x, const ConflictZone& y) { return x.enterMeters < y.enterMeters; });
    // Mirrors are indices into the other way's list, so reordering or inserting zones after this
    // would break them.
    for (int lane = 0; lane < count; ++lane) {
        for (ConflictZone& zone : zones_[static_cast<std::size_t>(lane)]) {
            const auto& theirs = zones_[static_cast<std::size_t>(zone.other)];
            for (std::size_t k = 0; k < theirs.size(); ++k)
                if (theirs[k].other == lane) zone.mirror = static_cast<int>(k);
        }
    }
}

// Any index outside the network, such as the -1 used for no lane, gives false.
bool JunctionMap::isWay(int lane) const {
    return lane >= 0 && lane < static_cast<int>(isWay_.size()) && isWay_[static_cast<std::size_t>(lane)];
}

bool JunctionMap::leavesJunction(int lane) const {
    return lane >= 0 && lane < static_cast<int>(leavesJunction_.size()) && leavesJunction_[static_cast<std::size_t>(lane)];
}

// The span refers to this map's own storage and must not outlive it. An unknown way gives an empty
// span.
std::span<const ConflictZone> JunctionMap::zonesOf(int way) const {
    if (way < 0 || way >= static_cast<int>(zones_.size())) return {};
    return zones_[static_cast<std::size_t>(way)];
}

// Extends a way beyond both ends so a car can be posed while partly on it. It follows the single
// neighbouring lane when that is long enough, and otherwise a straight line in the direction of
// the way's end.
glm::vec3 JunctionMap::pointAlong(const LaneNetwork& lanes, int way, float metres) const {
    const float length = lanes.length(way);
    if (metres < 0.0f) {
        const int before = way >= 0 && way < static_cast<int>(before_.size()) ? before_[static_cast<std::size_t>(way)] : -1;
        // At -2 m with a 10 m predecessor this is the point 8 m along it. A 1 m predecessor is too
        // short, so the straight line is used.
        if (before >= 0 && lanes.length(before) + metres >= 0.0f) return lanes.at(before, lanes.length(before) + metres).position;
        const LanePoint start = lanes.at(way, 0.0f);
        // metres is negative here, so this steps backwards from the start.
        return start.position + start.direction * metres;
    }
    if (metres > length) {
        const int after = way >= 0 && way < static_cast<int>(after_.size()) ? after_[static_cast<std::size_t>(way)] : -1;
        // On a 10 m way, 12 m lies 2 m into the successor.
        if (after >= 0 && metres - length <= lanes.length(after)) return lanes.at(after, metres - length).position;
        const LanePoint end = lanes.at(way, length);
        return end.position + end.direction * (metres - length);
    }
    return lanes.at(way, metres).position;
}

}  // namespace engine
