#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/FieldCodec.h"
#include "engine/traffic/JunctionMap.h"

namespace engine {

// One lane of road in driving order: where traffic drives, how fast, and where it may go on.
struct Lane {
    std::vector<glm::vec3> points;  // on the road surface, metres
    bool smooth = false;            // a Catmull-Rom curve through the points; else straight runs
    float speedLimitMps = 13.9f;
    std::vector<int> next;          // lanes this one leads into; several make a junction
};

// Where traffic on `lane` stops while `light` shows red or amber.
struct StopLine {
    int lane = -1;
    float distanceMeters = -1.0f;  // from the lane's start; negative: at the lane's end
    std::string light;             // the governing TrafficLight's id
};

struct LanePoint {
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit, along the lane
};

// The road graph of a world, as data: {"type": "LaneNetwork", "lanes": [{"points": [[x,y,z],..],
// "smooth": true, "speedLimit": 13.9, "next": [1, 2]}], "stopLines": [{"lane": 0,
// "distance": 48, "light": "north"}]}.
//
// The data comes from files, so prepare() checks it before any query: a lane with fewer than
// two distinct points or a coordinate that is not a sane number keeps its index but has length
// zero and leads nowhere; links to missing lanes and stop lines on them are dropped. Queries
// before prepare() (or on a bad index) answer as if for an empty lane.
class LaneNetwork : public Asset {
public:
    static constexpr int kMaxLanes = 8192;
    static constexpr int kMaxPointsPerLane = 4096;

    std::vector<Lane> lanes;
    std::vector<StopLine> stopLines;

    // Builds the lookup tables; returns what was wrong with the data (empty when nothing).
    // Safe to call again after the data changed.
    std::vector<std::string> prepare();
    bool prepared() const { return prepared_; }

    int laneCount() const { return static_cast<int>(tables_.size()); }
    bool usable(int lane) const { return length(lane) > 0.0f; }
    float length(int lane) const;
    float totalLength() const { return totalLength_; }
    float speedLimit(int lane) const;
    std::span<const int> next(int lane) const;
    // The point `distanceMeters` from the lane's start, clamped to the lane.
    LanePoint at(int lane, float distanceMeters) const;
    // Indices into stopLines, nearest the lane's start first.
    std::span<const int> stopLinesOn(int lane) const;
    float stopDistance(int stopLine) const;
    // The lane and distance at `metres` along all usable lanes laid end to end (for picking
    // places spread evenly over the roads).
    std::pair<int, float> locate(float metres) const;
    // The ways through its junctions and where they conflict, for cars up to the size `def`
    // gives. Worked out on first use and kept until the next prepare(), so the worlds sharing a
    // network pay for it once a run.
    std::shared_ptr<const JunctionMap> junctions(const JunctionMap::Def& def) const;

private:
    struct Table {
        std::vector<glm::vec3> samples;
        std::vector<float> cumulative;  // metres from the start at each sample
        std::vector<int> next;
        std::vector<int> stopLines;
        float speedLimitMps = 0.0f;
    };

    std::vector<Table> tables_;
    std::vector<float> stopDistances_;
    std::vector<float> laneStarts_;  // of each lane in the end-to-end layout
    float totalLength_ = 0.0f;
    bool prepared_ = false;
    mutable std::shared_ptr<const JunctionMap> junctions_;
};

template <>
struct FieldCodec<Lane> {
    static FieldError read(const Json& j, Lane& out, ReadContext& ctx);
    static Json write(const Lane& lane);
};

template <>
struct FieldCodec<StopLine> {
    static FieldError read(const Json& j, StopLine& out, ReadContext& ctx);
    static Json write(const StopLine& line);
};

}  // namespace engine
