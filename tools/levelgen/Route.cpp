/*
 * Turns a plan of streets and moves into a drivable polyline of evenly spaced points. buildRoute
 * first gives each street a straight piece, then trims neighbouring pieces so that a quarter arc
 * fits at each turn. The trimmed pieces, arcs and joining lines are sampled in travel order into
 * one dense list, which is then resampled by distance. Each append helper relies on the list
 * already ending where its own part begins, so the order of calls matters. Route::valid becomes
 * true only at the very end, and a plan that does not fit returns earlier with it still false.
 */
#include "tools/levelgen/Route.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace levelgen {

namespace {

constexpr float kDenseStepM = 0.25f;
constexpr float kShiftRampM = 12.0f;
constexpr float kKerbClearanceM = 1.7f;  // from the right-turn arc to the kerb corner

// Clamps t, so callers may pass distances outside the ramp: 0 before it, 1 after it. The slope is
// zero at both ends, so a shift begins and ends without a kink.
float smoothstep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

// The stretch of one street that the route follows straight, in metres from the street's start.
// The shifts move it sideways off the lane, so that it meets an arc that was itself built on a
// shifted line.
struct Piece {
    int street = -1;
    float from = 0.0f, to = 0.0f;
    float shiftIn = 0.0f, shiftOut = 0.0f;  // towards the centre line, at from and to
};

// A quarter turn that begins at start heading along u. The exit direction is not stored, because
// it already lies in the offset from start to centre.
struct Arc {
    glm::vec3 start{0.0f}, centre{0.0f}, u{0.0f};
    float radius = 0.0f;
};

// Leaves out a when the list has points, since a is then the last of them and a double would make
// a segment of zero length. At least one step is taken, so b is added even when it equals a.
void appendLine(std::vector<glm::vec3>& dense, glm::vec3 a, glm::vec3 b) {
    const float length = glm::distance(a, b);
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kDenseStepM)));
    for (int i = dense.empty() ? 0 : 1; i <= steps; ++i) dense.push_back(a + (b - a) * (float(i) / float(steps)));
}

void appendPiece(const LevelWorld& world, const Piece& p, std::vector<glm::vec3>& dense) {
    const StreetLane& s = world.streets[static_cast<std::size_t>(p.street)];
    const glm::vec3 left = -rightOf(s.direction);
    const float length = p.to - p.from;
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kDenseStepM)));
    for (int i = dense.empty() ? 0 : 1; i <= steps; ++i) {
        const float d = p.from + length * float(i) / float(steps);
        // The entry shift fades out over the first 12 m and the exit shift grows over the last 12
        // m. On a piece of 12 m or more the offset is exactly shiftIn at the start and shiftOut at
        // the end, which is where the arcs expect it. Between 12 m and 24 m the two ramps overlap
        // and add up.
        const float shift = p.shiftIn * (1.0f - smoothstep((d - p.from) / kShiftRampM)) +
                            p.shiftOut * smoothstep((d - (p.to - kShiftRampM)) / kShiftRampM);
        dense.push_back(flat(s.start + s.direction * d + left * shift));
    }
}

void appendArc(const Arc& arc, std::vector<glm::vec3>& dense) {
    // A radius of 6.2 m gives an arc of 9.74 m and so 39 steps. The loop starts at 1 because the
    // piece before has already put arc.start in the list.
    const int steps = static_cast<int>(std::ceil(arc.radius * std::numbers::pi_v<float> * 0.5f / kDenseStepM));
    const glm::vec3 out = arc.start - arc.centre;
    for (int i = 1; i <= steps; ++i) {
        const float t = std::numbers::pi_v<float> * 0.5f * float(i) / float(steps);
        dense.push_back(arc.centre + out * std::cos(t) + arc.u * (arc.radius * std::sin(t)));
    }
}

// A quarter circle from the line (a, u) to the line (b, v), v a quarter turn from u, with the
// given radius; the distances along both lines where it starts and ends.
Arc quarterArc(glm::vec3 a, glm::vec3 u, glm::vec3 b, glm::vec3 v, float radius, float& startAlongA, float& endAlongB) {
    // Needs u and v to be unit vectors at right angles. The corner is where the two lines cross:
    // the arc leaves line a one radius before it and joins line b one radius after it. Both
    // results may fall outside the street, which the length check in buildRoute catches.
    const float toCorner = glm::dot(b - a, u);
    const glm::vec3 corner = a + u * toCorner;
    startAlongA = toCorner - radius;
    endAlongB = glm::dot(corner - b, v) + radius;
    Arc arc;
    arc.start = flat(corner - u * radius);
    arc.u = u;
    arc.radius = radius;
    arc.centre = arc.start + v * radius;
    return arc;
}

}  // namespace

glm::vec3 routeDirection(const std::vector<glm::vec3>& points, std::size_t index) {
    if (points.size() < 2) return {0.0f, 0.0f, 1.0f};
    // An index at or past the last point gives the direction of the last segment, so the final
    // point has a heading too.
    const std::size_t i = std::min(index, points.size() - 2);
    const glm::vec3 d = flat(points[i + 1] - points[i]);
    const float length = glm::length(d);
    return length > 1e-4f ? d / length : glm::vec3(0.0f, 0.0f, 1.0f);
}

Route buildRoute(const LevelWorld& world, const RoutePlan& plan) {
    Route route;
    // There must be exactly one move between each two streets. An empty plan has to stop here
    // because front() and back() are used below.
    if (plan.streets.empty() || plan.moves.size() + 1 != plan.streets.size()) return route;
    const float lo = world.laneWidthM * 0.5f;
    const float half = world.laneWidthM;
    std::vector<Piece> pieces(plan.streets.size());
    // The last slot stays free in the loop over the moves and is used only for the turn into an
    // aisle.
    std::vector<Arc> arcs(plan.streets.size());  // arcs[i]: between piece i and i + 1 (or into the aisle)
    std::vector<bool> hasArc(plan.streets.size(), false);
    for (std::size_t i = 0; i < plan.streets.size(); ++i) {
        pieces[i].street = plan.streets[i];
        pieces[i].to = world.streets[static_cast<std::size_t>(plan.streets[i])].lengthM;
    }
    pieces.front().from = plan.startAtM;
    for (std::size_t i = 0; i < plan.moves.size(); ++i) {
        const StreetLane& a = world.streets[static_cast<std::size_t>(plan.streets[i])];
        const StreetLane& b = world.streets[static_cast<std::size_t>(plan.streets[i + 1])];
        const Move& m = plan.moves[i];
        // Straight crossings are recorded as well, with the approach ending at the street's end.
        // For a real turn, approachEndM is replaced below by the point where the arc starts.
        route.turns.push_back({m.turn, plan.streets[i], a.lengthM, !a.light.empty(), false});
        if (!a.light.empty()) ++route.lights;
        if (m.turn == Turn::Straight) continue;
        ++route.turnCount;
        float radius = 0.0f, shift = 0.0f;
        if (m.turn == Turn::Left) {
            // The distance ahead from this lane's end to the line of the next lane, plus 1 m, so
            // the arc begins 1 m before the lane's end.
            radius = glm::dot(b.start - a.end, a.direction) + kLeftTurnExtraM;
        } else {
            radius = kRightTurnRadiusM;
            // Close enough to the centre line that the arc passes the corner with room to spare.
            const float hug = half - radius + (radius - kKerbClearanceM) / std::numbers::sqrt2_v<float>;
            // With 4 m lanes hug is 4 - 6.2 + 4.5 / 1.414 = 0.98 m from the centre line. The
            // lane's middle is 2 m from it, so the shift is 1.02 m. The upper limit keeps the path
            // at least 0.6 m from the centre line.
            shift = std::clamp(lo - hug, 0.0f, lo - 0.6f);
        }
        const glm::vec3 leftA = -rightOf(a.direction), leftB = -rightOf(b.direction);
        float startAlong = 0.0f, endAlong = 0.0f;
        arcs[i] = quarterArc(a.start + leftA * shift, a.direction, b.start + leftB * shift, b.direction, radius, startAlong, endAlong);
        hasArc[i] = true;
        pieces[i].to = startAlong;
        // Both neighbours get the shift the arc was built with; a different value on either side
        // would put a sideways jump in the route.
        pieces[i].shiftOut = shift;
        pieces[i + 1].from = endAlong;
        pieces[i + 1].shiftIn = shift;
        route.turns.back().approachEndM = startAlong;
    }
    glm::vec3 aisleEntry{0.0f}, aisleDir{0.0f};
    if (plan.aisle) {
        const StreetLane& a = world.streets[static_cast<std::size_t>(plan.streets.back())];
        aisleDir = plan.aisleFromLow ? glm::vec3(1, 0, 0) : glm::vec3(-1, 0, 0);
        aisleEntry = {plan.aisleFromLow ? plan.aisle->lotMin.x : plan.aisle->lotMax.x, 0.0f, plan.aisle->z};
        float startAlong = 0.0f, endAlong = 0.0f;
        // Aisles run along x, so the last street has to run along z for this to be a quarter turn.
        arcs.back() = quarterArc(a.start, a.direction, aisleEntry, aisleDir, kCarParkTurnRadiusM, startAlong, endAlong);
        hasArc.back() = true;
        pieces.back().to = startAlong;
        const Turn turn = glm::dot(rightOf(a.direction), aisleDir) > 0.0f ? Turn::Right : Turn::Left;
        route.turns.push_back({turn, plan.streets.back(), startAlong, false, true});
        ++route.turnCount;
        route.end = aisleEntry + aisleDir * (endAlong + plan.bayIntoAisleM);
        route.endDirection = aisleDir;
    } else {
        pieces.back().to = plan.endAtM;
        const StreetLane& last = world.streets[static_cast<std::size_t>(plan.streets.back())];
        route.end = flat(last.start + last.direction * plan.endAtM);
        route.endDirection = last.direction;
    }
    // Trimming can leave a piece short or even reversed. The route returned here already has its
    // turns and end filled in but no points, so callers must look at valid.
    for (const Piece& p : pieces)
        if (p.to - p.from < 1.0f) return route;  // turns too close together for this street

    std::vector<glm::vec3> dense;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        appendPiece(world, pieces[i], dense);
        if (hasArc[i]) appendArc(arcs[i], dense);
        else if (i + 1 < pieces.size()) {
            const StreetLane& b = world.streets[static_cast<std::size_t>(pieces[i + 1].street)];
            // A straight move has no arc, so a line across the junction joins the two lanes, even
            // when they are slightly out of line.
            appendLine(dense, dense.back(), flat(b.start + b.direction * pieces[i + 1].from));
        }
    }
    if (plan.aisle) appendLine(dense, dense.back(), route.end);

    std::vector<float> along(dense.size(), 0.0f);
    for (std::size_t i = 1; i < dense.size(); ++i) along[i] = along[i - 1] + glm::distance(dense[i - 1], dense[i]);
    route.lengthM = along.back();
    // Rounding the count up keeps the spacing at or below 3 m: 100 m gives 34 gaps of 2.94 m and
    // 35 points.
    const int count = std::max(1, static_cast<int>(std::ceil(route.lengthM / kRouteSpacingM)));
    const float spacing = route.lengthM / float(count);
    std::size_t k = 0;
    for (int i = 0; i <= count; ++i) {
        // The min keeps rounding from placing the last target beyond the route. Targets never
        // decrease, so k only moves forward and the dense list is walked once.
        const float target = std::min(route.lengthM, spacing * float(i));
        while (k + 1 < dense.size() && along[k + 1] < target) ++k;
        const std::size_t next = std::min(k + 1, dense.size() - 1);
        const float span = along[next] - along[k];
        const float t = span > 1e-6f ? (target - along[k]) / span : 0.0f;
        route.points.push_back(dense[k] + (dense[next] - dense[k]) * std::clamp(t, 0.0f, 1.0f));
    }
    // Replaces the interpolated last point, so that the points finish exactly on route.end.
    route.points.back() = route.end;
    route.startDirection = routeDirection(route.points, 0);
    route.valid = true;
    return route;
}

}  // namespace levelgen
