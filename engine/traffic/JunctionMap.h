#pragma once

#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class LaneNetwork;

// One place where two ways through junctions get in each other's way, seen from one of them:
// the stretch over which a car's centre lies while its body can touch a car somewhere on the
// other way. Positions are metres from the way's start: negative on the lane before it, past
// its length on the lane after it, since a car's body is in the junction before its centre is
// and stays there after.
struct ConflictZone {
    int other = -1;   // the other way
    int mirror = -1;  // the same conflict among the other way's zones
    float enterMeters = 0.0f;
    float leaveMeters = 0.0f;
};

// The ways through the junctions of a lane network and their conflicts. A lane that branches
// ends at a junction, and each lane it leads into is a way through it. Two ways conflict when a
// car anywhere on one would touch a car anywhere on the other: they cross, run into one lane
// or part from one. The zones are worked out once, for the largest car the traffic drives.
class JunctionMap {
public:
    struct Def {
        float carLengthMeters = 4.2f;
        float carWidthMeters = 1.8f;
        float clearanceMeters = 0.3f;  // kept free around each car
        float sampleMeters = 0.5f;
        bool operator==(const Def&) const = default;
    };

    JunctionMap(const LaneNetwork& lanes, const Def& def);

    const Def& def() const { return def_; }
    bool isWay(int lane) const;
    // Whether the lane is where a way through a junction leads.
    bool leavesJunction(int lane) const;
    // Sorted by where they begin.
    std::span<const ConflictZone> zonesOf(int way) const;
    // How far before a way's start its zones may begin: a car's half length and its clearance.
    float reachMeters() const { return reach_; }
private:
    // Where a car's centre is `metres` along the way: before and after it on the lanes it joins
    // when there is one of each, straight on from its ends otherwise.
    glm::vec3 pointAlong(const LaneNetwork& lanes, int way, float metres) const;

    Def def_;
    float reach_ = 0.0f;
    std::vector<char> isWay_;
    std::vector<char> leavesJunction_;
    std::vector<int> before_;  // the one lane leading into each lane, or -1
    std::vector<int> after_;   // the one lane each lane leads into, or -1
    std::vector<std::vector<ConflictZone>> zones_;
};

}  // namespace engine
