/*
 * Lays a city out from a list of axis-aligned streets, writing its geometry into a WorldAsset and
 * its lanes into JSON. The constructor works out the extent and the junctions; build() then runs
 * blocks(), streetPieces() and junctionPieces() in that order. Each pass leaves data for a later
 * one: car park rectangles steer the street furniture, and the lane indices stored on the
 * junctions let the last pass join lanes and place lights. A lane is known by its index into
 * laneList_, which next_ mirrors. One random stream runs through the passes, so an extra draw in
 * one changes what follows it.
 */
#include "tools/worldgen/CityPlan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/world/WorldCodecs.h"

namespace worldgen {

namespace {

// A centimetre of slack when matching street ends and crossings, so that rounding does not split
// one junction into two.
constexpr float kEps = 0.01f;
// Arms of a junction and sides of a block, in this order: -Z (south), +X (east), +Z (north), -X (west).
const glm::vec2 kDir[4] = {{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}};
// These letters end the light ids, so stop lines and light posts must both take them from here:
// junction 3, east arm gives j3e.
const char kArmName[4] = {'s', 'e', 'n', 'w'};

// Facing +Z the right is +X, and facing +X it is -Z, the same handedness that lanePoint uses.
glm::vec2 rightOf(glm::vec2 d) { return {d.y, -d.x}; }
// Degrees from +Z towards +X, hence the swapped atan2 arguments: +Z is 0, +X is 90, -Z is 180.
float headingOf(glm::vec2 d) { return glm::degrees(std::atan2(d.x, d.y)); }
glm::vec3 at3(glm::vec2 p) { return {p.x, 0.0f, p.y}; }

nlohmann::json point(glm::vec3 p) {
    return nlohmann::json::array({game::roundedForFile(p.x), game::roundedForFile(p.y), game::roundedForFile(p.z)});
}

}  // namespace

// The corners may come in any order. The heading is only stored; the corners are not turned by it.
game::GroundRect rectBetween(glm::vec2 a, glm::vec2 b, float heading) {
    const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {(lo + hi) * 0.5f, hi - lo, heading};
}

// One factor scales all three channels, so the hue holds unless a channel clamps at 1, and alpha
// is untouched. An amount of 0.02 gives a factor between 0.98 and 1.02.
engine::Color jitter(const engine::Color& c, Rng& rng, float amount) {
    const float k = 1.0f + rng.range(-amount, amount);
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}

// The rectangle keeps heading 0, so min and max must be corners along the world axes; along
// carries the direction of travel separately.
void addRoadArea(game::WorldAsset& world, glm::vec2 min, glm::vec2 max, float along) {
    world.roadAreas.push_back({rectBetween(min, max), along});
}

CityPlan::CityPlan(CityStyle style, std::vector<Street> streets, float marginM)
    : style_(style), streets_(std::move(streets)), margin_(marginM) {
    // Inverted bounds that the first street pulls in; the plan needs at least one street for them
    // to mean anything.
    min_ = glm::vec2(1e9f);
    max_ = glm::vec2(-1e9f);
    for (const Street& s : streets_) {
        const glm::vec2 a = s.northSouth ? glm::vec2(s.at, s.from) : glm::vec2(s.from, s.at);
        const glm::vec2 b = s.northSouth ? glm::vec2(s.at, s.to) : glm::vec2(s.to, s.at);
        min_ = glm::min(min_, glm::min(a, b));
        max_ = glm::max(max_, glm::max(a, b));
    }
    for (const Street& ns : streets_) {
        if (!ns.northSouth) continue;
        for (const Street& ew : streets_) {
            if (ew.northSouth) continue;
            const float x = ns.at, z = ew.at;
            if (x < ew.from - kEps || x > ew.to + kEps || z < ns.from - kEps || z > ns.to + kEps) continue;
            // Two streets on one line that meet end to end both reach this point. Sharing the
            // junction merges their arms instead of stacking two junctions.
            int found = junctionAt({x, z});
            if (found < 0) {
                junctions_.push_back(Junction{{x, z}});
                found = static_cast<int>(junctions_.size()) - 1;
            }
            Junction& j = junctions_[static_cast<std::size_t>(found)];
            // An arm exists where a street goes on past the crossing by more than kEps: a street
            // ending here adds one arm, one passing through adds two. Arms found by an earlier
            // pair are kept.
            j.arm[0] = j.arm[0] || ns.from < z - kEps;
            j.arm[2] = j.arm[2] || ns.to > z + kEps;
            j.arm[1] = j.arm[1] || ew.to > x + kEps;
            j.arm[3] = j.arm[3] || ew.from < x - kEps;
        }
    }
    for (Junction& j : junctions_) {
        // A two-arm corner stays unlit in either style. A full grid of 5 by 5 streets has four of
        // those, which leaves 21 lit junctions when T junctions count.
        const int arms = j.arm[0] + j.arm[1] + j.arm[2] + j.arm[3];
        j.lit = arms == 4 || (arms == 3 && style_.lightsAtEveryJunction);
    }
}

// Tests the kerb rectangles recorded by blocks(), widened by 1 m, so it finds nothing until that
// pass has run.
bool CityPlan::inCarPark(glm::vec2 p) const {
    for (const auto& [lo, hi] : carParks_)
        if (p.x >= lo.x - 1.0f && p.x <= hi.x + 1.0f && p.y >= lo.y - 1.0f && p.y <= hi.y + 1.0f) return true;
    return false;
}

// Gives an index rather than a pointer, because the constructor may still be growing junctions_;
// -1 means none.
int CityPlan::junctionAt(glm::vec2 p) const {
    for (std::size_t i = 0; i < junctions_.size(); ++i)
        if (glm::distance(junctions_[i].centre, p) < kEps) return static_cast<int>(i);
    return -1;
}

float CityPlan::streetHeading(const Street& street, bool forward) {
    if (street.northSouth) return forward ? 0.0f : 180.0f;
    return forward ? 90.0f : -90.0f;
}

// alongM is the world coordinate on the street's axis, not a distance from street.from. With 4 m
// lanes, a street at x = 70 has its forward lane at x = 72 and its backward lane at x = 68.
glm::vec3 CityPlan::lanePoint(const Street& street, bool forward, float alongM) const {
    const float offset = style_.laneWidthM * 0.5f;
    // Traffic keeps to the right: heading +Z the right is +X; heading +X the right is -Z.
    if (street.northSouth) return {street.at + (forward ? offset : -offset), 0.0f, alongM};
    return {alongM, 0.0f, street.at + (forward ? -offset : offset)};
}

// The returned index serves both laneList_ and next_, so the two must grow together. Successors go
// into next_ later, since the lanes that follow may not exist yet, and build() merges them in.
int CityPlan::addLane(std::vector<glm::vec3> points, bool smooth) {
    nlohmann::json pts = nlohmann::json::array();
    for (const glm::vec3& p : points) pts.push_back(point(p));
    laneList_.push_back({{"points", pts}, {"smooth", smooth}, {"speedLimit", game::roundedForFile(style_.speedLimitMps)}});
    next_.emplace_back();
    return static_cast<int>(laneList_.size()) - 1;
}

// Lanes, stop lines and car parks are appended and not cleared first, so a second call on the same
// plan would add to the results of the first.
void CityPlan::build(game::WorldAsset& world, Rng& rng,
                     const std::function<void(const Block&, game::WorldAsset&, Rng&)>& fillBlock) {
    blocks(world, rng, fillBlock);
    streetPieces(world, rng);
    junctionPieces(world, rng);
    lanes_ = nlohmann::json::object();
    lanes_["type"] = "LaneNetwork";
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t i = 0; i < laneList_.size(); ++i) {
        nlohmann::json lane = laneList_[i];
        lane["next"] = next_[i];
        list.push_back(std::move(lane));
    }
    lanes_["lanes"] = std::move(list);
    lanes_["stopLines"] = stopLines_;
}

void CityPlan::blocks(game::WorldAsset& world, Rng& rng,
                      const std::function<void(const Block&, game::WorldAsset&, Rng&)>& fillBlock) {
    // The cut lines are the street axes plus one line margin_ beyond the extent on each side,
    // which produces the ring of outer blocks.
    std::vector<float> xs{min_.x - margin_, max_.x + margin_}, zs{min_.y - margin_, max_.y + margin_};
    for (const Street& s : streets_) (s.northSouth ? xs : zs).push_back(s.at);
    // Sorting must come first because unique drops only neighbouring repeats. Repeats would give
    // blocks of no width and shift the numbering.
    auto tidy = [](std::vector<float>& v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end(), [](float a, float b) { return std::fabs(a - b) < kEps; }), v.end());
    };
    tidy(xs);
    tidy(zs);
    // True when a single street covers the whole side; two shorter ones that share it do not
    // count.
    auto streetAlong = [&](bool northSouth, float at, float lo, float hi) {
        for (const Street& s : streets_)
            if (s.northSouth == northSouth && std::fabs(s.at - at) < kEps && s.from <= lo + kEps && s.to >= hi - kEps) return true;
        return false;
    };
    // The weaker test: an overlap, or an end that just reaches a corner of the side, is enough.
    auto streetTouches = [&](bool northSouth, float at, float lo, float hi) {
        for (const Street& s : streets_)
            if (s.northSouth == northSouth && std::fabs(s.at - at) < kEps && s.from <= hi + kEps && s.to >= lo - kEps) return true;
        return false;
    };
    const float half = roadWidth() * 0.5f, pave = style_.pavementWidthM;
    int index = 0;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        for (std::size_t k = 0; k + 1 < zs.size(); ++k) {
            const float x0 = xs[i], x1 = xs[i + 1], z0 = zs[k], z1 = zs[k + 1];
            Block b;
            // The number advances before the size check below, so a skipped block leaves a gap and
            // the others keep theirs. Rows along Z count fastest: with six rows, column 2, row 2
            // is block 14. Callers choose blocks by these numbers.
            b.index = index++;
            b.street[0] = streetAlong(false, z0, x0, x1);
            b.street[1] = streetAlong(true, x1, z0, z1);
            b.street[2] = streetAlong(false, z1, x0, x1);
            b.street[3] = streetAlong(true, x0, z0, z1);
            b.outer = x0 < min_.x - kEps || x1 > max_.x + kEps || z0 < min_.y - kEps || z1 > max_.y + kEps;
            // The kerb line: where the road ends on each side with a street. A street that ends
            // at a corner of the block keeps it off that junction too, unless a street along the
            // next side already does (the far side of a T keeps its pavement unbroken).
            const bool touches[4] = {streetTouches(false, z0, x0, x1), streetTouches(true, x1, z0, z1),
                                     streetTouches(false, z1, x0, x1), streetTouches(true, x0, z0, z1)};
            bool touch[4];
            for (int side = 0; side < 4; ++side)
                touch[side] = b.street[side] || (touches[side] && !b.street[(side + 1) % 4] && !b.street[(side + 3) % 4]);
            const glm::vec2 kerbMin{x0 + (touch[3] ? half : 0.0f), z0 + (touch[0] ? half : 0.0f)};
            const glm::vec2 kerbMax{x1 - (touch[1] ? half : 0.0f), z1 - (touch[2] ? half : 0.0f)};
            // A block needs room for two pavements and a metre of lot: 7 m with 3 m pavements.
            if (kerbMax.x - kerbMin.x < 2.0f * pave + 1.0f || kerbMax.y - kerbMin.y < 2.0f * pave + 1.0f) continue;
            b.kerbMin = kerbMin;
            b.kerbMax = kerbMax;
            // Only a side with a street along it loses a pavement's width. Streets at 0 and 70
            // with 8 m roads and 3 m pavements put the kerbs at 4 and 66 and the lot from 7 to 63.
            b.min = {kerbMin.x + (b.street[3] ? pave : 0.0f), kerbMin.y + (b.street[0] ? pave : 0.0f)};
            b.max = {kerbMax.x - (b.street[1] ? pave : 0.0f), kerbMax.y - (b.street[2] ? pave : 0.0f)};
            // Growth of world.roads is the sign of a car park, so a fill that adds a road piece
            // for another purpose would lose its pavements too.
            const std::size_t roadsBefore = world.roads.size();
            fillBlock(b, world, rng);
            // A block that made itself a car park lies at road level: no pavement around it.
            if (world.roads.size() > roadsBefore) {
                carParks_.push_back({kerbMin, kerbMax});
                continue;
            }
            auto strip = [&](glm::vec2 a, glm::vec2 c) {
                world.slabs.push_back({rectBetween(a, c), 0.15f, style_.pavement, style_.kerb});
            };
            if (b.street[0]) strip({kerbMin.x, kerbMin.y}, {kerbMax.x, kerbMin.y + pave});
            if (b.street[2]) strip({kerbMin.x, kerbMax.y - pave}, {kerbMax.x, kerbMax.y});
            // The west and east strips fit between the other two, so no corner is paved twice.
            const float sz0 = kerbMin.y + (b.street[0] ? pave : 0.0f), sz1 = kerbMax.y - (b.street[2] ? pave : 0.0f);
            if (b.street[3]) strip({kerbMin.x, sz0}, {kerbMin.x + pave, sz1});
            if (b.street[1]) strip({kerbMax.x - pave, sz0}, {kerbMax.x, sz1});
        }
    }
}

void CityPlan::streetPieces(game::WorldAsset& world, Rng& rng) {
    // lo is the distance from the middle of the street to the middle of a lane, and also the
    // radius of the turning loops.
    const float w = roadWidth(), half = w * 0.5f, lo = style_.laneWidthM * 0.5f;
    for (const Street& s : streets_) {
        // Cutting the street at its junctions yields the segments. A junction at a street's end
        // repeats that end's value, and unique removes the repeat.
        std::vector<float> stops{s.from, s.to};
        for (const Junction& j : junctions_) {
            const float along = s.northSouth ? j.centre.y : j.centre.x;
            const float across = s.northSouth ? j.centre.x : j.centre.y;
            if (std::fabs(across - s.at) < kEps && along >= s.from - kEps && along <= s.to + kEps) stops.push_back(along);
        }
        std::sort(stops.begin(), stops.end());
        stops.erase(std::unique(stops.begin(), stops.end(), [](float a, float b) { return std::fabs(a - b) < kEps; }), stops.end());
        auto junctionOn = [&](float along) {
            return junctionAt(s.northSouth ? glm::vec2(s.at, along) : glm::vec2(along, s.at));
        };
        const float heading = s.northSouth ? 0.0f : 90.0f;
        // Positive across lies to the right of forward travel on both axes, as in lanePoint; the
        // stop paint relies on that agreement to land in the right lane.
        auto onStreet = [&](float along, float across) {
            return s.northSouth ? glm::vec2(s.at + across, along) : glm::vec2(along, s.at - across);
        };
        for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
            const int ja = junctionOn(stops[i]), jb = junctionOn(stops[i + 1]);
            // The piece stops at the edge of the junction square, which junctionPieces draws.
            // Junctions 70 m apart with 8 m roads leave 62 m.
            const float a = stops[i] + (ja >= 0 ? half : 0.0f);
            const float b = stops[i + 1] - (jb >= 0 ? half : 0.0f);
            // So short a piece gets no lanes, so the junction arms it would serve stay at -1 and
            // junctionPieces passes over them.
            if (b - a < 1.0f) continue;
            const float length = b - a, mid = (a + b) * 0.5f;
            const glm::vec2 centre = onStreet(mid, 0.0f);
            world.roads.push_back({{centre, {w, length}, heading}, jitter(style_.road, rng, 0.02f)});
            // The road piece is turned by its heading and keeps its length in y. The area is not
            // turned, so an east-west street needs its extents swapped.
            const glm::vec2 areaHalf = s.northSouth ? glm::vec2(half, length * 0.5f) : glm::vec2(length * 0.5f, half);
            addRoadArea(world, centre - areaHalf, centre + areaHalf, heading);

            // Paint: dashes down the middle, solid edge lines, stop lines and crossings at lights.
            for (float d = a + 2.0f; d + 3.0f <= b - 2.0f; d += 8.0f)
                world.markings.push_back({{onStreet(d + 1.5f, 0.0f), {0.15f, 3.0f}, heading}, style_.centreLine});
            for (float side : {-1.0f, 1.0f})
                world.markings.push_back({{onStreet(mid, side * (half - 0.35f)), {0.12f, length - 1.0f}, heading}, style_.edgeLine});
            auto stopPaint = [&](float end, float towards, bool forward) {
                const float back = style_.zebraCrossings ? 4.6f : 1.2f;
                const float across = forward ? lo : -lo;
                world.markings.push_back({{onStreet(end - towards * back, across), {w * 0.5f - 0.5f, 0.4f}, heading}, style_.edgeLine});
                if (!style_.zebraCrossings) return;
                for (float x = -half + 0.9f; x < half - 0.6f; x += 1.1f)
                    world.markings.push_back({{onStreet(end - towards * 2.4f, x), {0.55f, 3.0f}, heading}, style_.edgeLine});
            };
            // Forward lanes run towards +axis and arrive at jb; backward ones arrive at ja.
            const bool forwardAtLight = jb >= 0 && junctions_[static_cast<std::size_t>(jb)].lit;
            const bool backwardAtLight = ja >= 0 && junctions_[static_cast<std::size_t>(ja)].lit;
            if (forwardAtLight) stopPaint(b, 1.0f, true);
            if (backwardAtLight) stopPaint(a, -1.0f, false);

            // Lanes. A street end with no junction turns round in a loop at the end.
            const float start = ja >= 0 ? a : a + lo, end = jb >= 0 ? b : b - lo;
            const int forward = addLane({lanePoint(s, true, start), lanePoint(s, true, end)}, false);
            const int backward = addLane({lanePoint(s, false, end), lanePoint(s, false, start)}, false);
            // A segment leaves ja by the arm pointing up the axis and meets jb by the arm pointing
            // down it, so the forward lane is leaving at ja and arriving at jb.
            const int upArm = s.northSouth ? 2 : 1, downArm = s.northSouth ? 0 : 3;
            // Just behind the paint from stopPaint: 5.0 m against a line that ends at 4.8 m, or
            // 1.5 m against 1.4 m. Change both together.
            const float stopBack = style_.zebraCrossings ? 5.0f : 1.5f;
            if (jb >= 0) {
                Junction& j = junctions_[static_cast<std::size_t>(jb)];
                j.arriving[downArm] = forward;
                j.leaving[downArm] = backward;
                // The light id must equal the post id that junctionPieces later builds from the
                // same junction index and arm letter.
                if (j.lit)
                    stopLines_.push_back({{"lane", forward}, {"distance", game::roundedForFile(length - stopBack)},
                                          {"light", "j" + std::to_string(jb) + kArmName[downArm]}});
            }
            if (ja >= 0) {
                Junction& j = junctions_[static_cast<std::size_t>(ja)];
                j.arriving[upArm] = backward;
                j.leaving[upArm] = forward;
                if (j.lit)
                    stopLines_.push_back({{"lane", backward}, {"distance", game::roundedForFile(length - stopBack)},
                                          {"light", "j" + std::to_string(ja) + kArmName[upArm]}});
            }
            // p and q lie lo to either side of the middle, so u has unit length and the nine
            // points trace a half circle from p to q, bulging onward. Lanes were pulled back by lo
            // at a dead end, so with 4 m lanes the tip of the loop, 2 m further on, just reaches
            // the street's end.
            auto uTurn = [&](int from, int to, glm::vec3 p, glm::vec3 q, glm::vec2 onward) {
                const glm::vec3 centre = (p + q) * 0.5f;
                const glm::vec3 u = (p - centre) / lo;
                std::vector<glm::vec3> pts;
                for (int k = 0; k <= 8; ++k) {
                    const float t = std::numbers::pi_v<float> * float(k) / 8.0f;
                    pts.push_back(centre + lo * (std::cos(t) * u + std::sin(t) * at3(onward)));
                }
                const int loop = addLane(pts, false);
                next_[static_cast<std::size_t>(from)].push_back(loop);
                next_[static_cast<std::size_t>(loop)].push_back(to);
            };
            const glm::vec2 up = s.northSouth ? glm::vec2(0, 1) : glm::vec2(1, 0);
            if (jb < 0) uTurn(forward, backward, lanePoint(s, true, end), lanePoint(s, false, end), up);
            if (ja < 0) uTurn(backward, forward, lanePoint(s, false, start), lanePoint(s, true, start), -up);

            // Street lamps on both pavements, arms over the road; trees between them.
            const float kerbOffset = half + 0.7f;
            for (float side : {-1.0f, 1.0f}) {
                const glm::vec2 inward = s.northSouth ? glm::vec2(-side, 0) : glm::vec2(0, side);
                const float lampHeading = headingOf(inward);
                int n = 0;
                std::vector<float> lampsAt;
                // n also counts places skipped for a car park, so the alternation carries on past
                // it. lampSpacingM must be above zero for the loop to end.
                for (float d = a + 8.0f; d <= b - 8.0f; d += style_.lampSpacingM, ++n) {
                    const glm::vec2 p = onStreet(d, side * kerbOffset);
                    if (inCarPark(p)) continue;
                    // Even places go to the right pavement and odd ones to the left; pieces under
                    // 30 m get lamps on both. At 24 m spacing a 62 m piece has places 8 and 32 m
                    // in, so one lamp on each side.
                    if (n % 2 == (side > 0 ? 0 : 1) || length < 30.0f) {
                        world.props.push_back({game::PropKind::Lamp, at3(p) + glm::vec3(0, 0.15f, 0), lampHeading});
                        lampsAt.push_back(d);
                    }
                }
                // The test also protects the loop, which would not end with a step of zero.
                if (style_.treeSpacingM > 0.0f) {
                    for (float d = a + 12.0f; d <= b - 12.0f; d += style_.treeSpacingM) {
                        const glm::vec2 p = onStreet(d, side * (half + 1.7f));
                        if (inCarPark(p)) continue;
                        // A crown would swallow a lamp standing under it.
                        if (std::any_of(lampsAt.begin(), lampsAt.end(), [d](float l) { return std::fabs(l - d) < 4.0f; })) continue;
                        // Braced values are evaluated left to right, so the size is drawn before
                        // the colour; swapping to a plain call would leave that order open.
                        world.props.push_back({game::PropKind::Tree, at3(p) + glm::vec3(0, 0.15f, 0), 0.0f,
                                               rng.range(0.8f, 1.1f), jitter(engine::Color::rgba8(78, 140, 58), rng, 0.15f)});
                    }
                }
            }
        }
    }
}

void CityPlan::junctionPieces(game::WorldAsset& world, Rng& rng) {
    const float w = roadWidth(), half = w * 0.5f;
    for (std::size_t ji = 0; ji < junctions_.size(); ++ji) {
        Junction& j = junctions_[ji];
        world.roads.push_back({{j.centre, {w, w}, 0.0f}, style_.road});
        // -1 takes the place of the 0 or 90 that street pieces pass, as traffic crosses this
        // square on both axes.
        addRoadArea(world, j.centre - glm::vec2(half), j.centre + glm::vec2(half), -1.0f);
        // Links through the junction: straight on, or a curve into a side street.
        for (int a = 0; a < 4; ++a) {
            if (j.arriving[a] < 0) continue;
            // The end points are copied out into p and q, because addLane below may reallocate
            // laneList_ and leave inLane and outLane dangling.
            const nlohmann::json& inLane = laneList_[static_cast<std::size_t>(j.arriving[a])]["points"];
            const glm::vec3 p{inLane.back()[0].get<float>(), 0.0f, inLane.back()[2].get<float>()};
            const glm::vec3 travel = at3(-kDir[a]);
            for (int b = 0; b < 4; ++b) {
                // No link leads back into the arm the traffic came from; lanes turn round only in
                // the dead-end loops.
                if (b == a || j.leaving[b] < 0) continue;
                const nlohmann::json& outLane = laneList_[static_cast<std::size_t>(j.leaving[b])]["points"];
                const glm::vec3 q{outLane.front()[0].get<float>(), 0.0f, outLane.front()[2].get<float>()};
                std::vector<glm::vec3> pts;
                if (b == (a + 2) % 4) {
                    pts = {p, q};
                } else {
                    // The control point of a quadratic curve, where the incoming line draws level
                    // with q. With 4 m lanes and the junction at the origin, traffic from the
                    // south enters at x 2, z -4; a right turn leaves at x 4, z -2, and the corner
                    // is x 2, z -2.
                    const glm::vec3 corner = p + travel * glm::dot(q - p, travel);
                    for (int k = 0; k <= 6; ++k) {
                        const float t = float(k) / 6.0f;
                        pts.push_back((1 - t) * (1 - t) * p + 2 * (1 - t) * t * corner + t * t * q);
                    }
                }
                const int link = addLane(pts, false);
                next_[static_cast<std::size_t>(j.arriving[a])].push_back(link);
                next_[static_cast<std::size_t>(link)].push_back(j.leaving[b]);
            }
        }
        if (!j.lit) continue;
        // One post per arm, at the near right corner of the traffic it stops.
        int master = -1;
        // The first arm with arriving traffic, in the order north, south, east, west, leads, and
        // the other posts name it in phaseOf. If no lane arrives, master stays -1 and the loop
        // below skips each arm before using it.
        for (int a : {2, 0, 1, 3})
            if (master < 0 && j.arriving[a] >= 0) master = a;
        const std::string prefix = "j" + std::to_string(ji);
        // One draw for the whole junction, so its posts share an offset.
        const float offset = std::floor(rng.range(0.0f, 26.0f));
        for (int a = 0; a < 4; ++a) {
            if (j.arriving[a] < 0) continue;
            const glm::vec2 travel = -kDir[a];
            // For a junction at the origin with 8 m roads, the post of the south arm stands at x
            // 5.2, z -5.2, which is 1.2 m behind both kerb lines.
            const glm::vec2 p = j.centre + kDir[a] * (half + 1.2f) + rightOf(travel) * (half + 1.2f);
            game::LightPost post;
            post.id = prefix + kArmName[a];
            post.positionM = at3(p) + glm::vec3(0, 0.15f, 0);
            post.headingDegrees = headingOf(kDir[a]);
            if (a != master) post.phaseOf = prefix + kArmName[master];
            // Marks the arms on the other axis from the master: with the north arm (2) leading,
            // east (1) and west (3) are crossing and south (0) is not.
            post.crossing = (a % 2) != (master % 2);
            post.offsetSeconds = offset;
            world.lights.push_back(post);
        }
    }
}

}  // namespace worldgen
