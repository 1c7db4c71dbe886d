/*
 * Tests one planned level against its world and collects a readable sentence for each problem
 * found, changing neither. checkLevel looks at the start itself, gathers the boxes near the level
 * into a Nearby, runs the route, edge and car checks on it, and ends with the bay check for a
 * career level or the checkpoint check for another. The checks share the problem list they append
 * to, so a failure in one does not stop the next, though several give up at their first finding.
 * Geometry is mostly done on the x-z ground plane, through distanceToBox and the two heading axes.
 */
#include "tools/levelgen/LevelChecks.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "game/world/RoadQuery.h"

namespace levelgen {

namespace {

// Room between a route point and an obstacle or level car: half the car's width, taking the route
// as the path of its centre, plus 0.3 m to spare.
constexpr float kObstacleClearanceM = kCarHalfWidthM + 0.3f;
// No spare here, unlike for obstacles: the car's side may come right up to a sensor but not into
// it.
constexpr float kSensorClearanceM = kCarHalfWidthM;
constexpr float kCarHeightM = 2.0f;
// 0.25 is exact in binary, so the repeated additions in checkEdges do not drift and the last probe
// at 16 m is still made.
constexpr float kEdgeProbeStepM = 0.25f;
constexpr float kEdgeProbeRangeM = 16.0f;
constexpr float kCheckpointReachM = 1.5f;

// Ground coordinates for a message, height left out and one decimal kept: x 12.34 and z -4 give
// "(12.3, -4.0)".
std::string at(glm::vec3 p) {
    std::ostringstream s;
    s.precision(1);
    s << std::fixed << "(" << p.x << ", " << p.z << ")";
    return s.str();
}

// Unit vectors, as (x, z), along a box's width and length. Heading 0 puts width on +x and length
// on +z; heading 90 turns length to +x and width to -z.
glm::vec2 axisX(float h) { return {std::cos(glm::radians(h)), -std::sin(glm::radians(h))}; }
glm::vec2 axisZ(float h) { return {std::sin(glm::radians(h)), std::cos(glm::radians(h))}; }

// Radius of the circle through three points on the ground, from the product of the sides over four
// times the triangle's area; `cross` is already twice that area. Sides 3, 4 and 5 give a cross of
// 12 and a radius of 60 / 24 = 2.5.
float circumradius(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec2 p{a.x, a.z}, q{b.x, b.z}, r{c.x, c.z};
    const float ab = glm::distance(p, q), bc = glm::distance(q, r), ca = glm::distance(r, p);
    const float cross = std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x));
    // Points in a line, or two that coincide, have no area to divide by. They count as straight,
    // so the huge radius passes any turn limit.
    if (cross < 1e-5f) return 1e9f;
    return ab * bc * ca / (2.0f * cross);
}

// A box matters if its underside is below car height and its top stands more than 5 cm above zero
// height. A beam centred at 3 m and 1.5 m tall starts at 2.25 m and is left out; a 4 cm plate
// resting on the ground is left out too.
bool blocksCars(const game::ObstacleBox& box) {
    return box.centreM.y - box.sizeM.y * 0.5f < kCarHeightM && box.centreM.y + box.sizeM.y * 0.5f > 0.05f;
}

float distanceToObstacle(glm::vec3 p, const game::ObstacleBox& box) {
    return distanceToBox(p, box.centreM, {box.sizeM.x * 0.5f, box.sizeM.z * 0.5f}, box.headingDegrees);
}

float distanceToCar(glm::vec3 p, const PlacedCar& car) {
    return distanceToBox(p, car.positionM, car.sizeM * 0.5f, car.headingDegrees);
}

// The obstacles and sensors near the level: a route is checked against a few hundred boxes
// instead of the whole world's.
struct Nearby {
    // The reference and the pointers below look into the world's own lists, so the world must
    // outlive this object and its lists must not change meanwhile.
    const LevelWorld& world;
    std::vector<const game::ObstacleBox*> obstacles;
    std::vector<const game::SensorBox*> offRoad;

    Nearby(const LevelWorld& w, const LevelPlan& level) : world(w) {
        glm::vec2 lo(1e9f), hi(-1e9f);
        auto grow = [&](glm::vec3 p) {
            lo = glm::min(lo, glm::vec2(p.x, p.z));
            hi = glm::max(hi, glm::vec2(p.x, p.z));
        };
        for (const glm::vec3& p : level.route) grow(p);
        for (const PlacedCar& c : level.cars) grow(c.positionM);
        grow(level.start);
        grow(level.bay);
        // The 22 m margin exceeds the furthest point checkEdges tests: 16 m across the route, 1 m
        // beyond that and 0.5 m along it. A smaller margin could drop the very sensor that covers
        // an edge.
        lo -= glm::vec2(kEdgeProbeRangeM + 6.0f);
        hi += glm::vec2(kEdgeProbeRangeM + 6.0f);
        // Each box is taken to reach half its longer side along both x and z, whatever its
        // heading, so a 6 m by 1 m wall counts as 3 m each way.
        auto near = [&](glm::vec3 c, glm::vec3 size) {
            const float r = 0.5f * std::max(size.x, size.z);
            return c.x + r >= lo.x && c.x - r <= hi.x && c.z + r >= lo.y && c.z - r <= hi.y;
        };
        for (const game::ObstacleBox& b : w.obstacles)
            if (blocksCars(b) && near(b.centreM, b.sizeM)) obstacles.push_back(&b);
        for (const game::SensorBox& b : w.offRoad)
            if (near(b.centreM, b.sizeM)) offRoad.push_back(&b);
    }
};

// `grow` goes to the containment test as a margin: the route check passes a car's half width, the
// edge check passes 0 because there the ground itself must be covered.
bool inOffRoadSensor(const Nearby& near, glm::vec3 p, float grow) {
    return std::any_of(near.offRoad.begin(), near.offRoad.end(),
                       [&](const game::SensorBox* box) { return game::sensorBoxContains(*box, p, grow); });
}

// Reports at most one spacing problem and at most one of the others, since a route that has gone
// wrong at one point would otherwise fill the list with repeats.
void checkRoute(const Nearby& near, const LevelPlan& level, std::vector<std::string>& problems) {
    const LevelWorld& world = near.world;
    const std::vector<glm::vec3>& r = level.route;
    if (r.size() < 2) {
        problems.push_back("the route has fewer than two points");
        return;
    }
    for (std::size_t i = 0; i + 1 < r.size(); ++i) {
        const float gap = glm::distance(glm::vec2(r[i].x, r[i].z), glm::vec2(r[i + 1].x, r[i + 1].z));
        // The millimetre of slack keeps rounding from failing points set exactly 2 m or 4 m apart.
        if (gap < 2.0f - 1e-3f || gap > 4.0f + 1e-3f) {
            problems.push_back("route points " + std::to_string(i) + " and " + std::to_string(i + 1) + " lie " +
                               std::to_string(gap) + " m apart");
            break;
        }
    }
    for (std::size_t i = 0; i < r.size(); ++i) {
        const glm::vec3 p = r[i];
        // Testing halfway points too brings the samples of a well-spaced route to 2 m apart or
        // less. The last point has no successor, so it stands in for its own midpoint.
        const glm::vec3 mid = i + 1 < r.size() ? (p + r[i + 1]) * 0.5f : p;
        for (glm::vec3 q : {p, mid}) {
            if (!game::isOnRoad(*world.asset, q)) {
                problems.push_back("the route leaves the road at " + at(q));
                return;
            }
            if (inOffRoadSensor(near, q, kSensorClearanceM)) {
                problems.push_back("the route passes an off-road sensor at " + at(q));
                return;
            }
            for (const game::ObstacleBox* box : near.obstacles) {
                if (distanceToObstacle(q, *box) < kObstacleClearanceM) {
                    problems.push_back("the route runs into an obstacle at " + at(q));
                    return;
                }
            }
            for (std::size_t c = 0; c < level.cars.size(); ++c) {
                if (distanceToCar(q, level.cars[c]) < kObstacleClearanceM) {
                    problems.push_back("the route runs into level car " + std::to_string(c) + " at " + at(q));
                    return;
                }
            }
        }
        // A bend needs a neighbour on both sides, so the two end points have no radius.
        if (i > 0 && i + 1 < r.size()) {
            const float radius = circumradius(r[i - 1], p, r[i + 1]);
            if (radius < kMinTurnRadiusM - 0.05f) {
                problems.push_back("the route turns on a radius of " + std::to_string(radius) + " m at " + at(p));
                return;
            }
        }
    }
}

// Beside every point of the route in a street, the first ground off the road on either side
// must lie under an off-road sensor within a metre: otherwise a car could leave the road there
// unseen.
void checkEdges(const Nearby& near, const LevelPlan& level, std::vector<std::string>& problems) {
    const LevelWorld& world = near.world;
    for (std::size_t i = 0; i < level.route.size(); ++i) {
        const glm::vec3 p = level.route[i];
        const game::RoadArea* area = game::roadAreaAt(*world.asset, p);
        if (!area || area->alongHeadingDegrees < 0.0f) continue;  // junctions and lots: their edges are the streets'
        const glm::vec3 d = routeDirection(level.route, i);
        // -1 probes to the left of the direction of travel and 1 to the right.
        for (float side : {-1.0f, 1.0f}) {
            const glm::vec3 across = rightOf(d) * side;
            // Negative means no edge was found. 0 is a real result: the route point itself is off
            // the road.
            float offAt = -1.0f;
            for (float t = 0.0f; t <= kEdgeProbeRangeM; t += kEdgeProbeStepM) {
                if (!game::isOnRoad(*world.asset, p + across * t)) {
                    offAt = t;
                    break;
                }
            }
            if (offAt < 0.0f) continue;  // road as far as a car could stray in one go
            // Sensors stop short of a slab's corners; a corner is covered if the ground half a
            // metre either way along the route is.
            bool covered = false;
            // With the edge 5.1 m away, the first probe off the road is at 5.25 m, and sensors are
            // sought from there to 6.25 m: five distances, each at three places along the route.
            // One hit is enough.
            for (float t = offAt; t <= offAt + 1.0f && !covered; t += kEdgeProbeStepM)
                for (float shift : {0.0f, -0.5f, 0.5f}) covered = covered || inOffRoadSensor(near, p + across * t + d * shift, 0.0f);
            if (!covered) {
                problems.push_back("no off-road sensor covers the road edge beside " + at(p) + " at " + at(p + across * offAt));
                return;
            }
        }
    }
}

// Goes on to the next car after a problem, and one car can be reported for its ground, for a lane
// and for an obstacle, once each.
void checkCars(const Nearby& near, const LevelPlan& level, std::vector<std::string>& problems) {
    const LevelWorld& world = near.world;
    const float laneHalf = world.laneWidthM * 0.5f;
    for (std::size_t c = 0; c < level.cars.size(); ++c) {
        const PlacedCar& car = level.cars[c];
        const std::string name = "level car " + std::to_string(c);
        if (!game::isOnRoad(*world.asset, car.positionM)) {
            bool onSlab = false;
            // A level car need not stand on the road: any slab of the world will carry it.
            for (const game::Slab& s : world.asset->slabs) onSlab = onSlab || game::rectContains(s.rect, car.positionM);
            if (!onSlab) problems.push_back(name + " stands off the ground at " + at(car.positionM));
        }
        for (int lane = 0; lane < world.lanes.laneCount(); ++lane) {
            const float length = world.lanes.length(lane);
            // A lane whose ends are both far off cannot pass the car (lanes are short and straight
            // or gently curved).
            const float reach = car.sizeM.y + laneHalf + 1.0f;
            // No point of a lane is further from an end than the lane's length, so a lane passing
            // within laneHalf of the car has both ends within length + laneHalf. The rest of
            // `reach` is slack; this only saves sampling the lane.
            if (distanceToCar(world.lanes.at(lane, 0.0f).position, car) > length + reach &&
                distanceToCar(world.lanes.at(lane, length).position, car) > length + reach)
                continue;
            bool blocked = false;
            // The lane's centre line is sampled every metre. A sample nearer to the car's box than
            // half a lane width means that the body sticks into the lane.
            for (float d = 0.0f; d <= length && !blocked; d += 1.0f)
                blocked = distanceToCar(world.lanes.at(lane, d).position, car) < laneHalf;
            if (blocked) {
                problems.push_back(name + " stands in traffic lane " + std::to_string(lane));
                break;
            }
        }
        for (const game::ObstacleBox* obstacle : near.obstacles) {
            const game::ObstacleBox& box = *obstacle;
            // Corners and centre of the car against the obstacle.
            const glm::vec2 ax = axisX(car.headingDegrees) * (car.sizeM.x * 0.5f), az = axisZ(car.headingDegrees) * (car.sizeM.y * 0.5f);
            // The distance is 0 inside the obstacle, so this catches overlap as well as standing
            // closer than 5 cm.
            bool hit = distanceToObstacle(car.positionM, box) < 0.05f;
            for (float sx : {-1.0f, 1.0f})
                for (float sz : {-1.0f, 1.0f}) {
                    const glm::vec2 q = glm::vec2(car.positionM.x, car.positionM.z) + ax * sx + az * sz;
                    hit = hit || distanceToObstacle({q.x, 0.0f, q.y}, box) < 0.05f;
                }
            if (hit) {
                problems.push_back(name + " stands on an obstacle at " + at(car.positionM));
                break;
            }
        }
    }
}

// The bay is judged by its centre and four corners. A corner off the road or a blocking car ends
// the check; a wrong heading does not.
void checkBay(const LevelWorld& world, const LevelPlan& level, std::vector<std::string>& problems) {
    const glm::vec2 ax = axisX(level.bayHeadingDegrees), az = axisZ(level.bayHeadingDegrees);
    const glm::vec2 c{level.bay.x, level.bay.z};
    std::vector<glm::vec3> probes{level.bay};
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            const glm::vec2 q = c + ax * (sx * kBayWidthM * 0.5f) + az * (sz * kBayLengthM * 0.5f);
            probes.push_back({q.x, 0.0f, q.y});
        }
    for (const glm::vec3& p : probes) {
        if (!game::isOnRoad(*world.asset, p)) {
            problems.push_back("the bay reaches off the road at " + at(p));
            return;
        }
    }
    if (!game::isAlongRoad(*world.asset, level.bay, level.bayHeadingDegrees))
        problems.push_back("the bay lies across the road at " + at(level.bay));
    for (std::size_t i = 0; i < level.cars.size(); ++i) {
        const PlacedCar& car = level.cars[i];
        for (const glm::vec3& p : probes) {
            // Each of the five probes needs 0.2 m of free ground around it.
            if (distanceToCar(p, car) < 0.2f) {
                problems.push_back("level car " + std::to_string(i) + " blocks the bay");
                return;
            }
        }
        // Standing in the bay's lane short of the bay, it blocks the way in.
        const glm::vec2 rel = glm::vec2(car.positionM.x, car.positionM.z) - c;
        // Negative along az is behind the bay, the side a car driving in on the bay's heading
        // comes from. For a bay at x 100 with heading 90, a car at x 90 on the same z lies at -10
        // along az and 0 across, so it blocks; beyond 40 m it would not count.
        if (std::fabs(glm::dot(rel, ax)) < kBayWidthM * 0.5f + car.sizeM.x * 0.5f && glm::dot(rel, az) < 0.0f &&
            glm::dot(rel, az) > -40.0f) {
            problems.push_back("level car " + std::to_string(i) + " blocks the way into the bay");
            return;
        }
    }
    // An empty route is replaced by a point far away, so it is reported here instead of reading a
    // last point that does not exist. This distance includes height, unlike those between route
    // points.
    if (glm::distance(level.route.empty() ? glm::vec3(1e9f) : level.route.back(), level.bay) > 0.5f)
        problems.push_back("the route does not end in the bay");
}

// Walks the route once, looking for the checkpoints in their given order; the first one not found
// ends the check.
void checkCheckpoints(const LevelWorld& world, const LevelPlan& level, std::vector<std::string>& problems) {
    if (level.checkpoints.empty()) problems.push_back("no checkpoints");
    std::size_t from = 0;
    for (std::size_t k = 0; k < level.checkpoints.size(); ++k) {
        const glm::vec3 cp = level.checkpoints[k];
        if (!game::isOnRoad(*world.asset, cp)) problems.push_back("checkpoint " + std::to_string(k) + " is off the road");
        // The search only goes forward, so a checkpoint the route passes only before the previous
        // one is not found. It must lie within 1.5 m of a route point, not just of the line:
        // halfway between points 4 m apart it is 2 m from both and fails.
        std::size_t i = from;
        while (i < level.route.size() && glm::distance(glm::vec2(level.route[i].x, level.route[i].z), glm::vec2(cp.x, cp.z)) > kCheckpointReachM) ++i;
        if (i == level.route.size()) {
            problems.push_back("the route does not pass checkpoint " + std::to_string(k) + " in order");
            return;
        }
        // Resuming at the same point, not the next, lets two close checkpoints be met by one route
        // point.
        from = i;
    }
    if (level.levelTimeSeconds <= 0.0f) problems.push_back("no time to drive it");
}

}  // namespace

// The offset is measured along the box's own axes and the half sizes are taken off; what remains
// positive is the gap. With half sizes 1 and 2, heading 0 and an offset of (4, 6), the gaps are 3
// and 4 and the distance is 5. Height is ignored.
float distanceToBox(glm::vec3 point, glm::vec3 centre, glm::vec2 halfSize, float headingDegrees) {
    const glm::vec2 d{point.x - centre.x, point.z - centre.z};
    const float lx = std::fabs(glm::dot(d, axisX(headingDegrees))) - halfSize.x;
    const float lz = std::fabs(glm::dot(d, axisZ(headingDegrees))) - halfSize.y;
    return glm::length(glm::vec2(std::max(lx, 0.0f), std::max(lz, 0.0f)));
}

std::vector<std::string> checkLevel(const LevelWorld& world, const LevelPlan& level) {
    std::vector<std::string> problems;
    // The heading is only tested for a start on the road, so one misplaced start gives one
    // message.
    if (!game::isOnRoad(*world.asset, level.start)) problems.push_back("the start is off the road at " + at(level.start));
    else if (!game::isAlongRoad(*world.asset, level.start, level.startHeadingDegrees))
        problems.push_back("the start faces across the road at " + at(level.start));
    const Nearby near(world, level);
    checkRoute(near, level, problems);
    checkEdges(near, level, problems);
    checkCars(near, level, problems);
    if (level.career) checkBay(world, level, problems);
    else checkCheckpoints(world, level, problems);
    return problems;
}

}  // namespace levelgen
