/*
 * Turns the lanes and stop lines as written in the data into lookup tables, and answers queries
 * from those. prepare() runs in passes: first each lane's shape and length, then links and stop
 * lines, which need to know which lanes are usable, and last the end-to-end layout. The lane
 * queries read the tables and not the public vectors, so a change to the data shows only after
 * another prepare(). The codecs at the end move the same data to and from JSON and leave most
 * checks to prepare().
 */
#include "engine/traffic/LaneNetwork.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

namespace {

constexpr float kMaxCoordinate = 1.0e5f;
constexpr float kMaxSpeedMps = 100.0f;
constexpr float kSampleSpacingMeters = 1.0f;
constexpr int kMaxSubdivisions = 32;
constexpr float kSamePointMeters = 1.0e-3f;

bool sane(const glm::vec3& p) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(p[i]) || std::fabs(p[i]) > kMaxCoordinate) return false;
    return true;
}

// Uniform Catmull-Rom between p1 and p2.
glm::vec3 catmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float t) {
    // The curve is at p1 for t = 0 and at p2 for t = 1, so it goes through the given points and
    // neighbouring pieces meet.
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

std::vector<glm::vec3> distinctPoints(const std::vector<glm::vec3>& points) {
    std::vector<glm::vec3> out;
    // Each point is compared with the last one kept, so a slow creep still counts once it adds up
    // to more than a millimetre. A point that returns later, as where a loop closes, stays.
    for (const glm::vec3& p : points)
        if (out.empty() || glm::distance(out.back(), p) > kSamePointMeters) out.push_back(p);
    return out;
}

// Needs at least two points, since the mirrored neighbours read p[1] and p[n - 2].
std::vector<glm::vec3> sampleCurve(const std::vector<glm::vec3>& p) {
    std::vector<glm::vec3> out{p.front()};
    const std::size_t n = p.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // The missing neighbours at the ends mirror the first and last run, so the curve
        // leaves and arrives along them.
        const glm::vec3 p0 = i == 0 ? 2.0f * p[0] - p[1] : p[i - 1];
        const glm::vec3 p3 = i + 2 >= n ? 2.0f * p[n - 1] - p[n - 2] : p[i + 2];
        const float run = glm::distance(p[i], p[i + 1]);
        // A run of 7.2 m gets 8 pieces. One of 100 m is held to 32, about 3 m each, which bounds
        // the table for long runs.
        const int pieces = std::clamp(static_cast<int>(std::ceil(run / kSampleSpacingMeters)), 1, kMaxSubdivisions);
        // Starts at 1 because the curve so far already ends at p[i].
        for (int k = 1; k <= pieces; ++k) {
            const glm::vec3 q = catmullRom(p0, p[i], p[i + 1], p3, static_cast<float>(k) / static_cast<float>(pieces));
            // Samples stay apart so that no run has zero length, which at() relies on for its
            // direction.
            if (glm::distance(out.back(), q) > kSamePointMeters) out.push_back(q);
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> LaneNetwork::prepare() {
    std::vector<std::string> problems;
    tables_.clear();
    stopDistances_.clear();
    laneStarts_.clear();
    totalLength_ = 0.0f;
    // The cached map describes the old shapes. Whoever still holds it keeps it alive until they
    // ask again.
    junctions_.reset();
    if (lanes.size() > static_cast<std::size_t>(kMaxLanes)) {
        problems.push_back(std::to_string(lanes.size()) + " lanes: only the first " + std::to_string(kMaxLanes) +
                           " are used");
    }
    const std::size_t count = std::min(lanes.size(), static_cast<std::size_t>(kMaxLanes));
    // A lane refused below leaves its table without samples, so its length is zero and usable() is
    // false, while the other lanes keep their numbers.
    tables_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Lane& lane = lanes[i];
        Table& table = tables_[i];
        const std::string name = "lane " + std::to_string(i);
        table.speedLimitMps = lane.speedLimitMps;
        // Zero is accepted as a limit. This comes before the shape checks, so a refused lane has a
        // speed limit too.
        if (!std::isfinite(lane.speedLimitMps) || lane.speedLimitMps < 0.0f || lane.speedLimitMps > kMaxSpeedMps) {
            problems.push_back(name + ": speed limit out of range, 13.9 m/s used");
            table.speedLimitMps = 13.9f;
        }
        // The whole lane is refused, not cut short, as a cut lane would end somewhere else than
        // where its links begin.
        if (lane.points.size() > static_cast<std::size_t>(kMaxPointsPerLane)) {
            problems.push_back(name + ": more than " + std::to_string(kMaxPointsPerLane) + " points");
            continue;
        }
        if (!std::all_of(lane.points.begin(), lane.points.end(), sane)) {
            problems.push_back(name + ": a point is not a usable coordinate");
            continue;
        }
        std::vector<glm::vec3> points = distinctPoints(lane.points);
        if (points.size() < 2) {
            problems.push_back(name + ": fewer than two distinct points");
            continue;
        }
        // Two distinct points give a straight lane even when it is marked smooth.
        table.samples = lane.smooth && points.size() > 2 ? sampleCurve(points) : std::move(points);
        table.cumulative.resize(table.samples.size());
        table.cumulative[0] = 0.0f;
        // Samples 3 m and then 4 m apart give 0, 3, 7.
        for (std::size_t k = 1; k < table.samples.size(); ++k)
            table.cumulative[k] = table.cumulative[k - 1] + glm::distance(table.samples[k - 1], table.samples[k]);
    }
    // A second pass, because a lane may lead to one with a higher number, whose length is not
    // known until all tables are filled.
    for (std::size_t i = 0; i < count; ++i) {
        for (int target : lanes[i].next) {
            if (target < 0 || target >= static_cast<int>(count) || !usable(target)) {
                problems.push_back("lane " + std::to_string(i) + ": leads to lane " + std::to_string(target) +
                                   ", which is missing or unusable");
                continue;
            }
            // Links out of an unusable lane go without a message, since the lane itself was
            // reported above.
            if (usable(static_cast<int>(i))) tables_[i].next.push_back(target);
        }
    }
    // One slot for each stop line, so the numbers match `stopLines`. A dropped line keeps 0 here
    // but is listed on no lane.
    stopDistances_.assign(stopLines.size(), 0.0f);
    for (std::size_t s = 0; s < stopLines.size(); ++s) {
        const StopLine& line = stopLines[s];
        if (line.lane < 0 || line.lane >= static_cast<int>(count) || !usable(line.lane)) {
            problems.push_back("stop line " + std::to_string(s) + ": on a missing or unusable lane");
            continue;
        }
        if (!std::isfinite(line.distanceMeters)) {
            problems.push_back("stop line " + std::to_string(s) + ": distance is not a number");
            continue;
        }
        const float laneLength = length(line.lane);
        // On a lane of 50 m, -1 becomes 50, 48 stays and 70 becomes 50.
        stopDistances_[s] = line.distanceMeters < 0.0f ? laneLength : std::min(line.distanceMeters, laneLength);
        tables_[static_cast<std::size_t>(line.lane)].stopLines.push_back(static_cast<int>(s));
    }
    for (Table& table : tables_) {
        // Sorted by the distances worked out above, so a line given as negative sorts at the
        // lane's end. TrafficCar::limitForStops() stops looking at the first line beyond its
        // lookahead and needs this order.
        std::sort(table.stopLines.begin(), table.stopLines.end(),
                  [this](int a, int b) { return stopDistances_[static_cast<std::size_t>(a)] < stopDistances_[static_cast<std::size_t>(b)]; });
    }
    // Lengths of 20, 0 and 30 m give starts 0, 20, 20 and a total of 50.
    laneStarts_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        laneStarts_[i] = totalLength_;
        totalLength_ += length(static_cast<int>(i));
    }
    prepared_ = true;
    return problems;
}

float LaneNetwork::length(int lane) const {
    // laneCount() counts tables, so before prepare() every index is out of range.
    if (lane < 0 || lane >= laneCount()) return 0.0f;
    const auto& c = tables_[static_cast<std::size_t>(lane)].cumulative;
    return c.empty() ? 0.0f : c.back();
}

float LaneNetwork::speedLimit(int lane) const {
    return lane < 0 || lane >= laneCount() ? 0.0f : tables_[static_cast<std::size_t>(lane)].speedLimitMps;
}

// The span points into the tables and is no longer valid after the next prepare().
std::span<const int> LaneNetwork::next(int lane) const {
    if (lane < 0 || lane >= laneCount()) return {};
    return tables_[static_cast<std::size_t>(lane)].next;
}

std::span<const int> LaneNetwork::stopLinesOn(int lane) const {
    if (lane < 0 || lane >= laneCount()) return {};
    return tables_[static_cast<std::size_t>(lane)].stopLines;
}

float LaneNetwork::stopDistance(int stopLine) const {
    return stopLine < 0 || stopLine >= static_cast<int>(stopDistances_.size())
               ? 0.0f
               : stopDistances_[static_cast<std::size_t>(stopLine)];
}

LanePoint LaneNetwork::at(int lane, float distanceMeters) const {
    // An unusable lane answers with the default point: the origin, facing +z.
    if (!usable(lane)) return {};
    const Table& table = tables_[static_cast<std::size_t>(lane)];
    const float d = std::clamp(distanceMeters, 0.0f, table.cumulative.back());
    // Finds the run that holds `d`. With cumulative 0, 3, 7 and d = 5, k is 2 and t is (5 - 3) / 4
    // = 0.5. At d = 7 the search runs off the end, and the clamp brings k back to the last run
    // with t = 1.
    auto upper = std::upper_bound(table.cumulative.begin(), table.cumulative.end(), d);
    std::size_t k = static_cast<std::size_t>(upper - table.cumulative.begin());
    k = std::clamp<std::size_t>(k, 1, table.samples.size() - 1);
    const glm::vec3& a = table.samples[k - 1];
    const glm::vec3& b = table.samples[k];
    const float run = table.cumulative[k] - table.cumulative[k - 1];
    const float t = run > 0.0f ? (d - table.cumulative[k - 1]) / run : 0.0f;
    // The direction is that of the whole run, so it changes at once at a sample, where the run
    // that begins there counts.
    return LanePoint{a + (b - a) * t, glm::normalize(b - a)};
}

std::pair<int, float> LaneNetwork::locate(float metres) const {
    // With no usable lane the index is -1, which the caller has to check for.
    if (laneStarts_.empty() || totalLength_ <= 0.0f) return {-1, 0.0f};
    const float m = std::clamp(metres, 0.0f, totalLength_);
    // Of lanes with the same start the last is taken: with starts 0, 20, 20 and lengths 20, 0, 30,
    // 35 m is 15 m along lane 2. If the last lane is unusable, as with lengths 20 and 0, 20 m
    // first finds lane 1 and steps back to the end of lane 0.
    auto upper = std::upper_bound(laneStarts_.begin(), laneStarts_.end(), m);
    int lane = static_cast<int>(upper - laneStarts_.begin()) - 1;
    // Unusable lanes have no length: step over them to the lane that holds the point.
    while (lane > 0 && !usable(lane)) --lane;
    while (lane + 1 < laneCount() && m - laneStarts_[static_cast<std::size_t>(lane)] > length(lane)) ++lane;
    return {lane, std::min(m - laneStarts_[static_cast<std::size_t>(lane)], length(lane))};
}

std::shared_ptr<const JunctionMap> LaneNetwork::junctions(const JunctionMap::Def& def) const {
    // Only the map for the latest `def` is kept, so callers taking turns with two sizes rebuild it
    // each time. Handing back the same pointer matters too: JunctionReservations::setMap() empties
    // its book for a different one.
    if (!junctions_ || !(junctions_->def() == def)) junctions_ = std::make_shared<const JunctionMap>(*this, def);
    return junctions_;
}

FieldError FieldCodec<Lane>::read(const Json& j, Lane& out, ReadContext& ctx) {
    if (!j.is_object()) return "a lane is an object";
    // Reset first, so a field absent from the JSON gets its default and not what `out` held
    // before.
    out = Lane{};
    if (auto it = j.find("points"); it != j.end()) {
        // The count is checked before the points are decoded, so an oversized array is refused
        // without filling `out`.
        if (it->is_array() && it->size() > static_cast<std::size_t>(LaneNetwork::kMaxPointsPerLane))
            return "more than " + std::to_string(LaneNetwork::kMaxPointsPerLane) + " points";
        if (auto e = FieldCodec<std::vector<glm::vec3>>::read(*it, out.points, ctx)) return "points: " + *e;
    }
    if (auto it = j.find("smooth"); it != j.end())
        if (auto e = FieldCodec<bool>::read(*it, out.smooth, ctx)) return "smooth: " + *e;
    if (auto it = j.find("speedLimit"); it != j.end())
        if (auto e = FieldCodec<float>::read(*it, out.speedLimitMps, ctx)) return "speedLimit: " + *e;
    if (auto it = j.find("next"); it != j.end()) {
        // Only the count is checked here. Whether a link leads to a usable lane needs the whole
        // network, so prepare() decides that.
        if (it->is_array() && it->size() > static_cast<std::size_t>(LaneNetwork::kMaxLanes)) return "next: too many";
        if (auto e = FieldCodec<std::vector<int>>::read(*it, out.next, ctx)) return "next: " + *e;
    }
    return std::nullopt;
}

Json FieldCodec<Lane>::write(const Lane& lane) {
    return Json{{"points", FieldCodec<std::vector<glm::vec3>>::write(lane.points)},
                {"smooth", lane.smooth},
                {"speedLimit", lane.speedLimitMps},
                {"next", lane.next}};
}

FieldError FieldCodec<StopLine>::read(const Json& j, StopLine& out, ReadContext& ctx) {
    if (!j.is_object()) return "a stop line is an object";
    // Without a "lane" the index stays -1, which prepare() reports; without a "distance" the line
    // lies at the lane's end.
    out = StopLine{};
    if (auto it = j.find("lane"); it != j.end())
        if (auto e = FieldCodec<int>::read(*it, out.lane, ctx)) return "lane: " + *e;
    if (auto it = j.find("distance"); it != j.end())
        if (auto e = FieldCodec<float>::read(*it, out.distanceMeters, ctx)) return "distance: " + *e;
    if (auto it = j.find("light"); it != j.end())
        if (auto e = FieldCodec<std::string>::read(*it, out.light, ctx)) return "light: " + *e;
    return std::nullopt;
}

Json FieldCodec<StopLine>::write(const StopLine& line) {
    return Json{{"lane", line.lane}, {"distance", line.distanceMeters}, {"light", line.light}};
}

}  // namespace engine
