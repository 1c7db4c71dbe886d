// The drift lot and the free-roam town. Both are laid out around the start places the driving
// scene uses: the drift start (-138, 0, 163) facing 180, and the five free-roam starts.
#include <cmath>
#include <numbers>

#include "tools/worldgen/BlockFill.h"
#include "tools/worldgen/CityPlan.h"
#include "tools/worldgen/Worlds.h"

namespace worldgen {

namespace {

using engine::Color;

// Approximates a circle with 56 short straight markings, each centred on the circle and turned
// along it. The centre is in ground coordinates, so its y is world Z.
void paintRing(game::WorldAsset& w, glm::vec2 centre, float radius, const Color& colour) {
    constexpr int kPieces = 56;
    // Each piece is as long as its share of the circumference plus 0.1 m, so neighbours overlap
    // instead of leaving hairline gaps. A 28 m ring gets pieces of 3.14 + 0.1 = 3.24 m.
    const float piece = 2.0f * std::numbers::pi_v<float> * radius / float(kPieces) + 0.1f;
    for (int i = 0; i < kPieces; ++i) {
        // The half step aims at the middle of each piece's arc. Angles count from +Z towards +X,
        // as headings do.
        const float a = 2.0f * std::numbers::pi_v<float> * (float(i) + 0.5f) / float(kPieces);
        const glm::vec2 p = centre + radius * glm::vec2(std::sin(a), std::cos(a));
        // Each piece runs along the tangent: its local Z turned to the direction a + 90.
        w.markings.push_back({{p, {0.3f, piece}, glm::degrees(a) + 90.0f}, colour});
    }
}

// Where the street a start faces ends, a chevron board stands on the far side of the junction,
// facing the start, its chevrons pointing the way or ways the road goes on: a driver who holds
// the throttle from the start sees from there that the street turns.
void signStreetEnd(game::WorldAsset& w, const std::vector<Street>& streets, const CityStyle& style, glm::vec3 start,
                   float headingDegrees) {
    constexpr float kEps = 0.01f;
    // Heading 0 is +Z and 90 is +X, so 180 gives about (0, -1) and -90 about (-1, 0).
    const glm::vec2 travel{std::sin(glm::radians(headingDegrees)), std::cos(glm::radians(headingDegrees))};
    // Headings are expected in quarter turns. The test is against 0.5, not 0, because the sine and
    // cosine leave small rounding residues.
    const bool northSouth = std::fabs(travel.y) > 0.5f;
    // For either orientation, across picks the street (compared with its fixed coordinate) and
    // along is the position between its two ends.
    const float across = northSouth ? start.x : start.z, along = northSouth ? start.z : start.x;
    const float direction = northSouth ? travel.y : travel.x;
    for (const Street& s : streets) {
        // The start may lie up to a lane width off the centre line, because cars start in a lane
        // and not on the line.
        if (s.northSouth != northSouth || std::fabs(s.at - across) > style.laneWidthM || along < s.from || along > s.to) continue;
        // The end ahead of the driver: a start heading 180 on the street at x = 259 looks towards
        // its lower end, z = 28.
        const float end = direction > 0.0f ? s.to : s.from;
        for (const Street& c : streets) {
            // A crossing street counts only if it lies on that end and its own span reaches this
            // street, corners included. Without such a street no board is placed.
            if (c.northSouth == northSouth || std::fabs(c.at - end) > kEps || s.at < c.from - kEps || s.at > c.to + kEps) continue;
            const glm::vec2 centre = northSouth ? glm::vec2(s.at, end) : glm::vec2(end, s.at);
            // The driver's left: for travel (1, 0) it is (0, 1), so +Z is on the left when heading
            // towards +X.
            const glm::vec2 left{-travel.y, travel.x};
            const glm::vec2 axis = c.northSouth ? glm::vec2(0.0f, 1.0f) : glm::vec2(1.0f, 0.0f);
            // At a corner only one side goes on. The start at (182, 278) heading 90 reaches x =
            // 330, where the cross street spans z 28 to 280 and this street is at 280, so only the
            // way along -Z is open, and that is a right turn.
            const bool goesOn[2] = {c.to > s.at + kEps, c.from < s.at - kEps};  // along +axis, along -axis
            bool turnsLeft = false, turnsRight = false;
            for (int k = 0; k < 2; ++k) {
                if (!goesOn[k]) continue;
                const float side = glm::dot(k == 0 ? axis : -axis, left);
                (side > 0.0f ? turnsLeft : turnsRight) = true;
            }
            // On the far pavement, half its width in from the kerb.
            const glm::vec2 at = centre + travel * (style.laneWidthM + style.pavementWidthM * 0.5f);
            // The heading of the reversed travel direction, which turns the board back towards the
            // driver.
            const float facing = glm::degrees(std::atan2(-travel.x, -travel.y));
            // Half as large again as a roadside board, so it reads from the start.
            constexpr float kScale = 1.5f;
            // With both ways open the two boards stand 1.575 m either side of the centre, the left
            // one on the driver's left. A single board stands in the middle.
            const float apart = turnsLeft && turnsRight ? 1.05f * kScale : 0.0f;
            if (turnsLeft)
                w.props.push_back({game::PropKind::TurnLeft, {at.x + left.x * apart, 0.15f, at.y + left.y * apart}, facing, kScale});
            if (turnsRight)
                w.props.push_back({game::PropKind::TurnRight, {at.x - left.x * apart, 0.15f, at.y - left.y * apart}, facing, kScale});
            // The first matching junction ends the search, so a start never gets a second set of
            // boards.
            return;
        }
    }
}

}  // namespace

// Builds the lot from fixed coordinates; only the trees are random. The lanes stay null, which
// makes generateWorlds write no lane file for this world.
World driftWorld() {
    World out;
    game::WorldAsset& w = out.asset;
    w.name = "drift";
    // The fixed seed makes the world repeatable. Adding, removing or reordering a draw changes
    // every tree that comes after it.
    Rng rng(0xD1F7);
    // Ground corners with y standing for world Z: a lot of 210 by 195 m. The barriers, lamps,
    // stands, pits and tree limits are all derived from these two.
    const glm::vec2 lo{-240.0f, 20.0f}, hi{-30.0f, 215.0f};
    w.ground = rectBetween(lo - glm::vec2(400.0f), hi + glm::vec2(400.0f));
    w.groundColour = Color::rgba8(150, 146, 110);
    w.roads.push_back({rectBetween(lo, hi), Color::rgba8(64, 66, 72)});
    // The barriers stand just inside the edge; the road is what lies within them.
    addRoadArea(w, lo + glm::vec2(3.0f), hi - glm::vec2(3.0f), -1.0f);
    const Color white = Color::rgba8(236, 236, 226), red = Color::rgba8(200, 40, 36);
    // Two large rings with centres 100 m apart, and a small red one exactly halfway between them.
    paintRing(w, {-185.0f, 80.0f}, 28.0f, white);
    paintRing(w, {-85.0f, 80.0f}, 28.0f, white);
    paintRing(w, {-135.0f, 80.0f}, 6.0f, red);
    // The start box around the start place, and a painted line the car faces.
    w.markings.push_back({rectBetween({-143.0f, 160.0f}, {-133.0f, 160.4f}), white});
    w.markings.push_back({rectBetween({-143.0f, 170.0f}, {-133.0f, 170.4f}), white});
    w.markings.push_back({rectBetween({-143.2f, 160.0f}, {-142.8f, 170.4f}), white});
    w.markings.push_back({rectBetween({-133.2f, 160.0f}, {-132.8f, 170.4f}), white});
    // Dashes of 6 m with 6 m gaps: 16 of them, the last from x = -50 to -44.
    for (float x = -230.0f; x <= -40.0f; x += 12.0f) w.markings.push_back({rectBetween({x, 125.0f}, {x + 6.0f, 125.5f}), white});
    // Cones in two slalom lines and around the skid pads.
    for (float z = 60.0f; z <= 140.0f; z += 12.0f) {
        w.props.push_back({game::PropKind::Cone, {-215.0f, 0.0f, z}});
        // Half a step further along than the cone opposite, so the two lines are staggered.
        w.props.push_back({game::PropKind::Cone, {-55.0f, 0.0f, z + 6.0f}});
    }
    for (int i = 0; i < 8; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * float(i) / 8.0f;
        w.props.push_back({game::PropKind::Cone, {-185.0f + 8.0f * std::sin(a), 0.0f, 80.0f + 8.0f * std::cos(a)}});
        w.props.push_back({game::PropKind::Cone, {-85.0f + 8.0f * std::sin(a), 0.0f, 80.0f + 8.0f * std::cos(a)}});
    }
    // Barriers round the lot, lamps behind them.
    for (float x = lo.x + 2.0f; x < hi.x - 1.0f; x += 2.0f) {
        // Halving the whole-number position makes the colour alternate with every 2 m step. It
        // also works below zero: -238 gives -119, whose remainder -1 counts as true (white), and
        // -236 gives -118 and red.
        w.props.push_back({game::PropKind::Barrier, {x + 1.0f, 0.0f, lo.y + 1.5f}, 90.0f, 1.0f, (int(x) / 2) % 2 ? white : red});
        w.props.push_back({game::PropKind::Barrier, {x + 1.0f, 0.0f, hi.y - 1.5f}, 90.0f, 1.0f, (int(x) / 2) % 2 ? white : red});
    }
    for (float z = lo.y + 2.0f; z < hi.y - 1.0f; z += 2.0f) {
        w.props.push_back({game::PropKind::Barrier, {lo.x + 1.5f, 0.0f, z + 1.0f}, 0.0f, 1.0f, (int(z) / 2) % 2 ? white : red});
        w.props.push_back({game::PropKind::Barrier, {hi.x - 1.5f, 0.0f, z + 1.0f}, 0.0f, 1.0f, (int(z) / 2) % 2 ? white : red});
    }
    for (float x = lo.x + 10.0f; x < hi.x; x += 30.0f) {
        w.props.push_back({game::PropKind::Lamp, {x, -0.1f, lo.y - 2.0f}, 0.0f});
        w.props.push_back({game::PropKind::Lamp, {x, -0.1f, hi.y + 2.0f}, 180.0f});
    }
    // Stands along the north side, pit garages to the east, trees further out.
    for (int i = 0; i < 4; ++i) {
        game::Building stand;
        // Stands 36 m long at a 48 m pitch, which leaves 12 m between them.
        stand.footprint = rectBetween({-220.0f + 48.0f * float(i), hi.y + 8.0f}, {-184.0f + 48.0f * float(i), hi.y + 22.0f});
        stand.heightM = 7.0f;
        stand.roof = game::RoofShape::Sawtooth;
        stand.roofHeightM = 1.5f;
        stand.floorHeightM = 3.5f;
        stand.colour = Color::rgba8(200, 200, 204);
        stand.roofColour = Color::rgba8(190, 40, 36);
        stand.windowColour = Color::rgba8(50, 60, 80);
        w.buildings.push_back(stand);
    }
    for (int i = 0; i < 5; ++i) {
        game::Building pit;
        pit.footprint = rectBetween({hi.x + 8.0f, 40.0f + 30.0f * float(i)}, {hi.x + 22.0f, 64.0f + 30.0f * float(i)});
        pit.heightM = 6.0f;
        pit.floorHeightM = 0.0f;
        pit.colour = i % 2 ? Color::rgba8(230, 230, 226) : Color::rgba8(60, 90, 150);
        pit.roofColour = Color::rgba8(80, 80, 86);
        w.buildings.push_back(pit);
    }
    for (int i = 0; i < 260; ++i) {
        // Values in braces are evaluated left to right, so X is drawn before Z on every compiler.
        // Arguments of an ordinary call have no such fixed order, and the same seed could then
        // give different worlds.
        glm::vec2 p{rng.range(lo.x - 150.0f, hi.x + 150.0f), rng.range(lo.y - 150.0f, hi.y + 150.0f)};
        // Points on the lot are dropped and not drawn again, so 260 is an upper limit. The margin
        // is 30 m on the high sides to clear the stands and pits, which reach 22 m out.
        if (p.x > lo.x - 10.0f && p.x < hi.x + 30.0f && p.y > lo.y - 10.0f && p.y < hi.y + 30.0f) continue;
        w.props.push_back({rng.chance(0.5f) ? game::PropKind::Pine : game::PropKind::Tree, {p.x, -0.1f, p.y}, 0.0f,
                           rng.range(0.9f, 1.6f), jitter(Color::rgba8(80, 130, 50), rng, 0.2f)});
    }
    // Facing 180 looks towards -Z: the painted line at z = 160 is 3 m ahead, with the rings beyond
    // it.
    w.spawns.push_back({"drift", {-138.0f, 0.0f, 163.0f}, 180.0f});
    return out;
}

// Lets CityPlan lay out the street grid and fill its blocks, then adds ground, outlying trees and
// the five starts with their turn boards.
World freeWorld() {
    World out;
    game::WorldAsset& w = out.asset;
    w.name = "free";
    Rng rng(0xF4EE);
    // Each entry is orientation (true for north-south), fixed coordinate, and the span from low to
    // high. Ends must meet the crossing street's coordinate within 0.01 m, or signStreetEnd finds
    // no junction there.
    const std::vector<Street> streets{
        {true, -150.0f, 28.0f, 280.0f}, {true, 74.0f, 28.0f, 280.0f},   {true, 160.0f, 28.0f, 280.0f},
        {true, 259.0f, 28.0f, 200.0f},  {true, 330.0f, 28.0f, 280.0f},  {false, 28.0f, -150.0f, 330.0f},
        {false, 110.0f, -150.0f, 160.0f}, {false, 200.0f, 74.0f, 330.0f}, {false, 256.0f, 160.0f, 330.0f},
        {false, 280.0f, -150.0f, 330.0f}, {true, -40.0f, 28.0f, 110.0f},  {false, 200.0f, -150.0f, 74.0f}};
    CityStyle style;
    style.lampSpacingM = 28.0f;
    style.treeSpacingM = 20.0f;
    const float margin = 45.0f;
    CityPlan plan(style, streets, margin);
    fill::Palette towers{{Color::rgba8(196, 188, 172), Color::rgba8(150, 160, 172), Color::rgba8(210, 200, 186),
                          Color::rgba8(176, 132, 110), Color::rgba8(226, 220, 206)},
                         {Color::rgba8(80, 82, 88), Color::rgba8(110, 108, 104)},
                         {Color::rgba8(60, 96, 128), Color::rgba8(44, 70, 96), Color::rgba8(90, 130, 150)}};
    fill::Palette homes{{Color::rgba8(236, 226, 200), Color::rgba8(214, 170, 140), Color::rgba8(190, 204, 214),
                         Color::rgba8(240, 240, 232)},
                        {Color::rgba8(150, 60, 44), Color::rgba8(90, 90, 96), Color::rgba8(120, 80, 60)},
                        {Color::rgba8(70, 100, 130)}};
    // Chooses the filling of a block from where its centre lies. The first matching test wins, so
    // the special blocks come before the general districts.
    plan.build(w, rng, [&](const Block& b, game::WorldAsset& world, Rng& r) {
        const glm::vec2 c = (b.min + b.max) * 0.5f;
        if (c.x > 74.0f && c.x < 160.0f && c.y > 110.0f && c.y < 200.0f) return fill::park(world, b, r, false);
        // The outer test matters here: c.y < 110 alone would also accept blocks beyond the street
        // at z = 28.
        if (c.x > 74.0f && c.x < 160.0f && c.y < 110.0f && !b.outer) return fill::carPark(world, b, r, 0.4f);
        if (c.x > 160.0f) return fill::houses(world, b, r, homes);
        fill::TowerDef def;
        def.minHeightM = 10.0f;
        // Outer blocks are kept to 24 m, so the tall towers stay in the middle of the town.
        def.maxHeightM = b.outer ? 24.0f : 55.0f;
        fill::towers(world, b, r, towers, def);
    });
    out.lanes = plan.lanes();
    const glm::vec2 lo = plan.extentMin() - glm::vec2(margin + 300.0f), hi = plan.extentMax() + glm::vec2(margin + 300.0f);
    w.ground = rectBetween(lo, hi);
    w.groundColour = Color::rgba8(108, 140, 80);
    for (int i = 0; i < 240; ++i) {
        // The ground reaches 345 m past the plan's extent, and trees stop 200 m short of its edge.
        // With the 51 m kept clear below, they stand 51 to 145 m outside the extent.
        glm::vec2 p{rng.range(lo.x + 200.0f, hi.x - 200.0f), rng.range(lo.y + 200.0f, hi.y - 200.0f)};
        const glm::vec2 a = plan.extentMin() - glm::vec2(margin + 6.0f), z = plan.extentMax() + glm::vec2(margin + 6.0f);
        if (p.x > a.x && p.x < z.x && p.y > a.y && p.y < z.y) continue;
        w.props.push_back({rng.chance(0.4f) ? game::PropKind::Pine : game::PropKind::Tree, {p.x, -0.1f, p.y}, 0.0f,
                           rng.range(0.9f, 1.6f), jitter(Color::rgba8(70, 130, 52), rng, 0.2f)});
    }
    // Paired with the headings by index. Each start is 2 m to the right of its street's centre
    // line as the car faces: x = 257 beside the street at 259, heading 180.
    const glm::vec3 starts[5] = {{-110, 0, 30}, {257, 0, 115}, {264, 0, 254}, {182, 0, 278}, {72, 0, 155}};
    const float headings[5] = {-90, 180, 90, 90, 180};
    for (int i = 0; i < 5; ++i) {
        w.spawns.push_back({"free" + std::to_string(i), starts[i], headings[i]});
        signStreetEnd(w, streets, style, starts[i], headings[i]);
    }
    return out;
}

}  // namespace worldgen
