// The three cities of the career and checkpoint levels: a downtown of towers, a suburb of
// houses and parks, and an industrial port.
#include <cmath>

#include "tools/worldgen/BlockFill.h"
#include "tools/worldgen/CityPlan.h"
#include "tools/worldgen/Worlds.h"

namespace worldgen {

namespace {

using engine::Color;

// North-south streets come first, then east-west ones, each spanning the whole grid. Both lists
// must be non-empty and ascending, because their first and last entries become the street ends.
std::vector<Street> grid(const std::vector<float>& xs, const std::vector<float>& zs) {
    std::vector<Street> streets;
    for (float x : xs) streets.push_back({true, x, zs.front(), zs.back()});
    for (float z : zs) streets.push_back({false, z, xs.front(), xs.back()});
    return streets;
}

// The ground reaches 300 m past the outer blocks, well beyond the 120 m band that outskirts
// plants.
void frame(game::WorldAsset& world, const CityPlan& plan, float marginM, const Color& ground) {
    const glm::vec2 lo = plan.extentMin() - glm::vec2(marginM + 300.0f), hi = plan.extentMax() + glm::vec2(marginM + 300.0f);
    world.ground = rectBetween(lo, hi);
    world.groundColour = ground;
}

// Trees in rows on the land beyond the last blocks, so the city does not end at a bare edge.
void outskirts(game::WorldAsset& world, const CityPlan& plan, float marginM, Rng& rng, float pineShare) {
    const glm::vec2 lo = plan.extentMin() - glm::vec2(marginM), hi = plan.extentMax() + glm::vec2(marginM);
    for (int i = 0; i < 220; ++i) {
        // Points fall anywhere in a rectangle 120 m larger than the plan on each side. Those over
        // the city or within 6 m of it are dropped and not drawn again, so 220 is an upper limit.
        glm::vec2 p{rng.range(lo.x - 120.0f, hi.x + 120.0f), rng.range(lo.y - 120.0f, hi.y + 120.0f)};
        if (p.x > lo.x - 6.0f && p.x < hi.x + 6.0f && p.y > lo.y - 6.0f && p.y < hi.y + 6.0f) continue;
        world.props.push_back({rng.chance(pineShare) ? game::PropKind::Pine : game::PropKind::Tree, {p.x, -0.1f, p.y}, 0.0f,
                               rng.range(0.9f, 1.6f), jitter(Color::rgba8(70, 130, 52), rng, 0.2f)});
    }
}

// One start on every third street, with directions alternating. Downtown has ten streets and gets
// four starts: start0 on the street at x = -140 stands at x -138, z -110 with heading 0, and
// start1 on the street at x = 70 stands at x 68, z -110 with heading 180.
void startsAlong(game::WorldAsset& world, const CityPlan& plan, const std::vector<Street>& streets) {
    int n = 0;
    for (std::size_t i = 0; i < streets.size(); i += 3) {
        const Street& s = streets[i];
        // Halfway along the first block: never in a junction (every block here is over 60 m).
        const float along = s.from + 30.0f;
        const bool forward = n % 2 == 0;
        world.spawns.push_back({"start" + std::to_string(n++), plan.lanePoint(s, forward, along), CityPlan::streetHeading(s, forward)});
    }
}

}  // namespace

// The seed is fixed and one rng serves the blocks, the street furniture and then the outskirts, so
// a new draw early on changes the random choices after it.
World downtownWorld() {
    World out;
    game::WorldAsset& w = out.asset;
    w.name = "downtown";
    Rng rng(0xD0D0);
    const std::vector<float> lines{-140.0f, -70.0f, 0.0f, 70.0f, 140.0f};
    const auto streets = grid(lines, lines);
    CityStyle style;
    style.zebraCrossings = true;
    style.lampSpacingM = 24.0f;
    style.treeSpacingM = 0.0f;
    const float margin = 45.0f;
    CityPlan plan(style, streets, margin);
    fill::Palette palette{{Color::rgba8(196, 188, 172), Color::rgba8(150, 160, 172), Color::rgba8(210, 200, 186),
                           Color::rgba8(120, 126, 134), Color::rgba8(176, 132, 110), Color::rgba8(226, 220, 206),
                           Color::rgba8(98, 112, 130)},
                          {Color::rgba8(80, 82, 88), Color::rgba8(110, 108, 104), Color::rgba8(60, 64, 70)},
                          {Color::rgba8(60, 96, 128), Color::rgba8(44, 70, 96), Color::rgba8(90, 130, 150), Color::rgba8(40, 52, 66)}};
    plan.build(w, rng, [&](const Block& b, game::WorldAsset& world, Rng& r) {
        const glm::vec2 c = (b.min + b.max) * 0.5f;
        // Towers get lower away from the origin: the inner block centred on (35, 35) is 49.5 m out
        // and allows about 76 m, while the one centred on (105, 105) allows about 49 m.
        const float fromCentre = glm::length(c) / 200.0f;
        // Six rows to a column, so 14 is column 2, row 2, between -70 and 0 on both axes. Adding
        // or removing a street renumbers the blocks and moves these choices.
        if (b.index == 14) return fill::park(world, b, r, false);
        if (b.index == 8 || b.index == 27) return fill::carPark(world, b, r, 0.45f);
        fill::TowerDef def;
        def.minHeightM = b.outer ? 8.0f : 14.0f;
        def.maxHeightM = b.outer ? 22.0f : 90.0f - 55.0f * std::min(1.0f, fromCentre);
        fill::towers(world, b, r, palette, def);
    });
    // Must follow plan.build, which fills the network that lanes() copies out.
    out.lanes = plan.lanes();
    frame(w, plan, margin, Color::rgba8(112, 132, 86));
    outskirts(w, plan, margin, rng, 0.2f);
    startsAlong(w, plan, streets);
    return out;
}

// Lights stand only where four streets meet, which is at the eight inner junctions of the 24.
World suburbWorld() {
    World out;
    game::WorldAsset& w = out.asset;
    w.name = "suburb";
    Rng rng(0x5B5B);
    const auto streets = grid({-150.0f, -90.0f, -30.0f, 30.0f, 90.0f, 150.0f}, {-135.0f, -45.0f, 45.0f, 135.0f});
    CityStyle style;
    style.lightsAtEveryJunction = false;
    style.centreLine = Color::rgba8(232, 196, 60);
    style.lampSpacingM = 34.0f;
    style.treeSpacingM = 16.0f;
    style.pavementWidthM = 3.5f;
    style.speedLimitMps = 11.1f;
    const float margin = 40.0f;
    CityPlan plan(style, streets, margin);
    fill::Palette palette{{Color::rgba8(236, 226, 200), Color::rgba8(214, 170, 140), Color::rgba8(190, 204, 214),
                           Color::rgba8(240, 240, 232), Color::rgba8(200, 214, 180), Color::rgba8(226, 196, 160)},
                          {Color::rgba8(150, 60, 44), Color::rgba8(90, 90, 96), Color::rgba8(120, 80, 60), Color::rgba8(70, 84, 100)},
                          {Color::rgba8(70, 100, 130), Color::rgba8(90, 120, 140)}};
    fill::Palette shops{{Color::rgba8(210, 200, 180), Color::rgba8(180, 90, 70)}, {Color::rgba8(80, 82, 88)}, {Color::rgba8(60, 96, 128)}};
    plan.build(w, rng, [&](const Block& b, game::WorldAsset& world, Rng& r) {
        // Five rows to a column here: 22 is column 4, row 2, between x 30 and 90 and z -45 and 45,
        // while 9 lies in the outer row to the north.
        if (b.index == 9 || b.index == 22) return fill::park(world, b, r, true);
        if (b.index == 16) return fill::carPark(world, b, r, 0.35f);
        if (b.index == 15) {
            // Block 15 lies outside the grid to the south, with a street only along its north
            // side. Its lot is 60 m by 32.5 m.
            fill::TowerDef def{.minHeightM = 6.0f, .maxHeightM = 10.0f, .minPlotM = 20.0f, .maxPlotM = 40.0f, .setbackM = 3.0f, .floorM = 4.0f};
            return fill::towers(world, b, r, shops, def);
        }
        // The draw is made only for outer blocks that were not chosen by number above, so choosing
        // another outer block by number also shifts the random sequence.
        if (b.outer && r.chance(0.4f)) return fill::park(world, b, r, true);
        fill::houses(world, b, r, palette);
    });
    out.lanes = plan.lanes();
    frame(w, plan, margin, Color::rgba8(104, 146, 74));
    outskirts(w, plan, margin, rng, 0.5f);
    startsAlong(w, plan, streets);
    return out;
}

// Follows the same steps as the other cities, except that the south side is sea: ground and water
// are laid here instead of by frame, and props standing in the water are removed.
World portWorld() {
    World out;
    game::WorldAsset& w = out.asset;
    w.name = "port";
    Rng rng(0x9090);
    const auto streets = grid({-160.0f, -80.0f, 0.0f, 80.0f, 160.0f}, {-60.0f, 20.0f, 100.0f, 180.0f});
    CityStyle style;
    style.laneWidthM = 4.5f;
    style.lightsAtEveryJunction = true;
    style.centreLine = Color::rgba8(232, 196, 60);
    style.road = Color::rgba8(66, 66, 68);
    style.lampSpacingM = 36.0f;
    style.speedLimitMps = 13.9f;
    const float margin = 40.0f;
    CityPlan plan(style, streets, margin);
    fill::Palette palette{{Color::rgba8(170, 176, 180), Color::rgba8(120, 140, 160), Color::rgba8(190, 170, 130),
                           Color::rgba8(150, 90, 70), Color::rgba8(200, 200, 196)},
                          {Color::rgba8(110, 116, 120), Color::rgba8(150, 70, 50), Color::rgba8(80, 90, 100)},
                          {Color::rgba8(60, 80, 100)}};
    // The water's edge is the southern rim of the outer blocks, z = -100. The cranes, the ground,
    // the sea and the final removal of props all take it from here.
    const float quayZ = -60.0f - margin;
    plan.build(w, rng, [&](const Block& b, game::WorldAsset& world, Rng& r) {
        // Picks the row of outer blocks south of the street at z = -60, corner blocks included.
        // Their lots end at -67.5 or, at the corners, -64.5, while the lots of the other rows end
        // north of that street.
        if (b.max.y <= -60.0f + 1.0f && b.min.y < -60.0f) {
            // The quay: cranes along the water, containers stacked behind them.
            fill::lot(world, b, Color::rgba8(140, 138, 132));
            Block yard = b;
            // Leaves 16 m clear behind the water, so the yard begins at z = -84 and the cranes at
            // z = -93 stand in front of it.
            yard.min.y += 16.0f;
            fill::containerYard(world, yard, r);
            return;
        }
        if (b.index == 11) return fill::carPark(world, b, r, 0.3f);
        if (b.index == 17) return fill::park(world, b, r, false);
        fill::warehouses(world, b, r, palette);
    });
    // Booms out over the water.
    for (float x = -170.0f; x <= 170.0f; x += 68.0f)
        w.props.push_back({game::PropKind::Crane, {x, 0.16f, quayZ + 7.0f}, 180.0f, 1.0f,
                           x < 0 ? Color::rgba8(220, 160, 30) : Color::rgba8(200, 60, 40)});
    out.lanes = plan.lanes();
    const glm::vec2 lo = plan.extentMin() - glm::vec2(margin + 300.0f), hi = plan.extentMax() + glm::vec2(margin + 300.0f);
    // Land north of the quay; the sea south of it.
    w.ground = rectBetween({lo.x, quayZ}, hi);
    w.groundColour = Color::rgba8(120, 126, 100);
    // Meets the ground exactly at quayZ, so the two neither overlap nor leave a gap. The sea runs
    // from z = -600 to -100.
    w.water.push_back(rectBetween({lo.x, lo.y - 200.0f}, {hi.x, quayZ}));
    // This plants on all four sides, as far south as z = -220, so the removal has to come after
    // it. The cranes lie north of the cut at z = -99 and stay.
    outskirts(w, plan, margin, rng, 0.3f);
    // Trees would stand in the sea south of the quay.
    std::erase_if(w.props, [&](const game::Prop& p) { return p.positionM.z < quayZ + 1.0f; });
    startsAlong(w, plan, streets);
    return out;
}

}  // namespace worldgen
