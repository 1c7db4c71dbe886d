/*
 * Fills one city block at a time with towers, houses, a park, parking, warehouses or containers by
 * appending to the lists of the world passed in. Apart from carPark, which lays road up to the
 * kerb, the fillers put down a raised lot first and stand things on it. Towers and warehouses
 * share a recursive split of the block into plots. Random choices come from the caller's generator
 * in code order, so adding, dropping or moving a single draw changes what follows it.
 */
#include "tools/worldgen/BlockFill.h"

#include <algorithm>
#include <cmath>

namespace worldgen::fill {

namespace {

// The top of the lot slab, and the default height in on(), so props stand on the lot. Drives at
// 0.17 and park paths at 0.18 lie slightly higher so that their tops don't coincide with it.
constexpr float kLotHeightM = 0.16f;

// The list must not be empty, or the upper bound becomes -1. The result refers into the list, so
// it lives no longer than the palette it came from.
const engine::Color& pick(const std::vector<engine::Color>& list, Rng& rng) {
    return list[static_cast<std::size_t>(rng.integer(0, static_cast<int>(list.size()) - 1))];
}

const engine::Color kCarColours[] = {engine::Color::rgba8(200, 30, 30),   engine::Color::rgba8(30, 70, 160),
                                     engine::Color::rgba8(230, 230, 225), engine::Color::rgba8(30, 30, 34),
                                     engine::Color::rgba8(150, 150, 155), engine::Color::rgba8(240, 190, 40),
                                     engine::Color::rgba8(40, 120, 70),   engine::Color::rgba8(120, 40, 110)};

// The 7 is the last index of the eight colours above and has to change with them.
engine::Color carColour(Rng& rng) { return kCarColours[rng.integer(0, 7)]; }

struct Plot {
    glm::vec2 min, max;
};

// Cuts a plot across its longer side until both sides are under `maxSize`.
void split(const Plot& plot, float minSize, float maxSize, Rng& rng, std::vector<Plot>& out, int depth = 0) {
    const glm::vec2 size = plot.max - plot.min;
    const bool alongX = size.x >= size.y;
    const float longSide = alongX ? size.x : size.y;
    // A side over maxSize is still kept whole when it is shorter than twice minSize, because no
    // cut could leave minSize on both sides. With 22 and 55, a 60 m side is cut somewhere from 22
    // to 38 m. The depth test bounds the recursion whatever sizes are passed.
    if (depth > 12 || longSide <= maxSize || longSide < 2.0f * minSize) {
        out.push_back(plot);
        return;
    }
    const float cut = rng.range(minSize, longSide - minSize);
    Plot a = plot, b = plot;
    if (alongX) {
        a.max.x = b.min.x = plot.min.x + cut;
    } else {
        a.max.y = b.min.y = plot.min.y + cut;
    }
    // The first part is finished before the second starts, which fixes both the order of the draws
    // and the order of the plots.
    split(a, minSize, maxSize, rng, out, depth + 1);
    split(b, minSize, maxSize, rng, out, depth + 1);
}

// Plans are 2D, so the plan's y becomes the world's z and the height goes in between.
glm::vec3 on(glm::vec2 p, float y = kLotHeightM) { return {p.x, y, p.y}; }

}  // namespace

void lot(game::WorldAsset& world, const Block& block, const engine::Color& colour) {
    world.slabs.push_back({rectBetween(block.min, block.max), kLotHeightM, colour, engine::Color::rgba8(128, 126, 120)});
}

void towers(game::WorldAsset& world, const Block& block, Rng& rng, const Palette& palette, const TowerDef& def) {
    lot(world, block, engine::Color::rgba8(160, 156, 150));
    std::vector<Plot> plots;
    split({block.min, block.max}, def.minPlotM, def.maxPlotM, rng, plots);
    for (const Plot& p : plots) {
        const glm::vec2 size = p.max - p.min - glm::vec2(2.0f * def.setbackM);
        // A plot too small after its setbacks stays bare lot and uses up no random numbers.
        if (size.x < 5.0f || size.y < 5.0f) continue;
        game::Building b;
        b.footprint = rectBetween(p.min + glm::vec2(def.setbackM), p.max - glm::vec2(def.setbackM));
        // Heights cluster low with a few tall ones: the skyline of a real centre.
        const float t = rng.unit();
        // Squaring t pulls heights down: between 20 and 100 m, a t of 0.5 gives 40 m, not 60.
        b.heightM = std::round(def.minHeightM + (def.maxHeightM - def.minHeightM) * t * t);
        b.floorHeightM = def.floorM;
        b.colour = jitter(pick(palette.walls, rng), rng, 0.06f);
        b.roofColour = pick(palette.roofs, rng);
        b.windowColour = pick(palette.windows, rng);
        world.buildings.push_back(b);
    }
}

// Works in u along the block's long side and v across it, so one layout serves both orientations
// and only world2 knows which world axis is which. Houses stand in one or two rows of equal plots,
// each row facing its own long edge.
void houses(game::WorldAsset& world, const Block& block, Rng& rng, const Palette& palette) {
    lot(world, block, engine::Color::rgba8(112, 150, 80));
    const glm::vec2 size = block.max - block.min;
    const bool alongX = size.x >= size.y;
    const float length = alongX ? size.x : size.y, depth = alongX ? size.y : size.x;
    // A block 40 m deep gets two rows of 20 m; one of 30 m gets a single row, facing the low side.
    const int rows = depth > 34.0f ? 2 : 1;
    const float rowDepth = depth / float(rows);
    // Rounding down makes plots at least 18 m wide on blocks that long: 100 m gives 5 plots of 20
    // m. The floor of 1 keeps a shorter block from dividing by 0.
    const int count = std::max(1, static_cast<int>(length / 18.0f));
    const float plotWidth = length / float(count);
    auto world2 = [&](float u, float v) {  // u along the long side, v across it from block.min
        return alongX ? glm::vec2(block.min.x + u, block.min.y + v) : glm::vec2(block.min.x + v, block.min.y + u);
    };
    for (int row = 0; row < rows; ++row) {
        // Row 0 faces the low side, row 1 the high side.
        const bool facesLow = row == 0;
        for (int i = 0; i < count; ++i) {
            const float u0 = plotWidth * float(i);
            // The 6 m kept free hold the 1.5 m margin, the 1 m gap and the 3.2 m drive set out
            // below, 5.7 m in all.
            const float w = std::min(plotWidth - 6.0f, rng.range(8.0f, 11.0f));
            const float d = std::min(rowDepth - 8.0f, rng.range(8.0f, 10.0f));
            // Both sizes are drawn before this test, so a plot left empty still moves the
            // generator on by two draws.
            if (w < 5.0f || d < 5.0f) continue;
            const float front = 4.0f;
            // The far row is measured back from the high edge: in a block 40 m deep, a house 9 m
            // deep spans 4 to 13 in row 0 and 27 to 36 in row 1.
            const float v0 = facesLow ? front : depth - front - d;
            const float uStart = u0 + 1.5f;
            game::Building b;
            b.footprint = rectBetween(world2(uStart, v0), world2(uStart + w, v0 + d));
            b.heightM = rng.chance(0.35f) ? 6.0f : 3.4f;
            b.roof = game::RoofShape::Gable;
            b.roofHeightM = rng.range(2.2f, 3.2f);
            b.floorHeightM = 3.0f;
            b.colour = jitter(pick(palette.walls, rng), rng, 0.05f);
            b.roofColour = pick(palette.roofs, rng);
            b.windowColour = pick(palette.windows, rng);
            world.buildings.push_back(b);
            // The drive beside the house, with the family car on most.
            const float du = uStart + w + 1.0f + 1.6f;
            if (du + 1.6f < u0 + plotWidth) {
                const glm::vec2 driveA = world2(du - 1.6f, facesLow ? 0.0f : depth - 9.0f);
                const glm::vec2 driveB = world2(du + 1.6f, facesLow ? 9.0f : depth);
                world.slabs.push_back({rectBetween(driveA, driveB), 0.17f, engine::Color::rgba8(150, 146, 140),
                                       engine::Color::rgba8(128, 126, 120)});
                if (rng.chance(0.7f)) {
                    const glm::vec2 c = (driveA + driveB) * 0.5f;
                    const float heading = alongX ? (facesLow ? 180.0f : 0.0f) : (facesLow ? -90.0f : 90.0f);
                    // The height matches the top of the drive slab, not the lot's.
                    world.props.push_back({game::PropKind::ParkedCar, on(c, 0.17f), heading, 1.0f, carColour(rng)});
                }
            }
            // Garden trees behind, a hedge in front.
            const float backV = facesLow ? v0 + d + 4.0f : v0 - 4.0f;
            // The chance comes last, so it is drawn only if the spot lies at least 1.5 m inside
            // the block; block depth therefore affects later draws too.
            if (backV > 1.5f && backV < depth - 1.5f && rng.chance(0.8f))
                world.props.push_back({rng.chance(0.3f) ? game::PropKind::Pine : game::PropKind::Tree,
                                       on(world2(uStart + w * rng.range(0.2f, 0.8f), backV)), 0.0f, rng.range(0.7f, 1.0f),
                                       jitter(engine::Color::rgba8(84, 146, 60), rng, 0.15f)});
            if (rng.chance(0.6f))
                world.props.push_back({game::PropKind::Bush, on(world2(uStart + w * 0.5f, facesLow ? 1.2f : depth - 1.2f)), 0.0f,
                                       rng.range(0.8f, 1.1f), jitter(engine::Color::rgba8(70, 125, 50), rng, 0.1f)});
        }
    }
}

void park(game::WorldAsset& world, const Block& block, Rng& rng, bool pines) {
    lot(world, block, engine::Color::rgba8(100, 156, 72));
    const glm::vec2 c = (block.min + block.max) * 0.5f, size = block.max - block.min;
    // Two crossing paths, lit by lamps where they meet.
    world.slabs.push_back({rectBetween({block.min.x, c.y - 1.5f}, {block.max.x, c.y + 1.5f}), 0.18f,
                           engine::Color::rgba8(196, 184, 150), engine::Color::rgba8(160, 150, 120)});
    // The second path is laid as two pieces that stop at the first one's edges, since all three
    // share a height and would otherwise overlap at the crossing.
    world.slabs.push_back({rectBetween({c.x - 1.5f, block.min.y}, {c.x + 1.5f, c.y - 1.5f}), 0.18f,
                           engine::Color::rgba8(196, 184, 150), engine::Color::rgba8(160, 150, 120)});
    world.slabs.push_back({rectBetween({c.x - 1.5f, c.y + 1.5f}, {c.x + 1.5f, block.max.y}), 0.18f,
                           engine::Color::rgba8(196, 184, 150), engine::Color::rgba8(160, 150, 120)});
    world.props.push_back({game::PropKind::Bench, on(c + glm::vec2(4.0f, 3.0f), 0.16f), 180.0f});
    world.props.push_back({game::PropKind::Bench, on(c + glm::vec2(-4.0f, -3.0f), 0.16f), 0.0f});
    // This counts attempts, not trees: a park of 60 by 60 m makes 40, and those that land near a
    // path are dropped without another try.
    const int trees = static_cast<int>(size.x * size.y / 90.0f);
    for (int i = 0; i < trees; ++i) {
        // Braces evaluate from left to right, so x is drawn before z with any compiler; a plain
        // function call would not promise that.
        const glm::vec2 p{rng.range(block.min.x + 2.0f, block.max.x - 2.0f), rng.range(block.min.y + 2.0f, block.max.y - 2.0f)};
        // Paths reach 1.5 m from the centre lines, which leaves a trunk at least 2 m clear of
        // them.
        if (std::fabs(p.x - c.x) < 3.5f || std::fabs(p.y - c.y) < 3.5f) continue;
        const bool pine = pines ? rng.chance(0.6f) : rng.chance(0.15f);
        world.props.push_back({pine ? game::PropKind::Pine : game::PropKind::Tree, on(p), 0.0f, rng.range(0.8f, 1.3f),
                               jitter(engine::Color::rgba8(80, 146, 56), rng, 0.18f)});
        if (rng.chance(0.3f))
            world.props.push_back({game::PropKind::Bush, on(p + glm::vec2(2.2f, 0.8f)), 0.0f, rng.range(0.7f, 1.0f),
                                   jitter(engine::Color::rgba8(70, 125, 50), rng, 0.1f)});
    }
}

// Uses the kerb bounds instead of the lot bounds and adds no lot, so cars stand at height 0.
// takenShare is the chance that a bay holds a car, tested bay by bay.
void carPark(game::WorldAsset& world, const Block& block, Rng& rng, float takenShare) {
    const glm::vec2 lo = block.kerbMin, hi = block.kerbMax;
    world.roads.push_back({rectBetween(lo, hi), engine::Color::rgba8(70, 72, 78)});
    addRoadArea(world, lo, hi, -1.0f);
    const engine::Color paint = engine::Color::rgba8(236, 236, 226);
    // Rows of bays across X, nose to the aisle; an aisle between every two rows.
    constexpr float kBayWidth = 2.8f, kBayDepth = 5.4f, kAisle = 7.0f;
    float z = lo.y + 2.0f;
    bool facingUp = true;
    // Only whole bays are laid, with 2 m kept free at the far edge here and 3 m at the sides
    // below: 30 m across gives 8 bays.
    while (z + kBayDepth <= hi.y - 2.0f) {
        for (float x = lo.x + 3.0f; x + kBayWidth <= hi.x - 3.0f; x += kBayWidth) {
            world.markings.push_back({rectBetween({x - 0.06f, z}, {x + 0.06f, z + kBayDepth}), paint});
            if (rng.chance(takenShare)) {
                world.props.push_back({game::PropKind::ParkedCar, {x + kBayWidth * 0.5f, 0.0f, z + kBayDepth * 0.5f},
                                       facingUp ? 180.0f : 0.0f, 1.0f, carColour(rng)});
            }
        }
        z += kBayDepth;
        // Rows pair up back to back and the aisle follows the second of a pair: they start 2, 7.4
        // and 19.8 m from the low edge.
        z += facingUp ? 0.0f : kAisle;
        facingUp = !facingUp;
    }
}

void warehouses(game::WorldAsset& world, const Block& block, Rng& rng, const Palette& palette) {
    lot(world, block, engine::Color::rgba8(150, 148, 140));
    std::vector<Plot> plots;
    split({block.min, block.max}, 22.0f, 55.0f, rng, plots);
    for (const Plot& p : plots) {
        const glm::vec2 size = p.max - p.min;
        // A cut leaves at least 22 m, so a side under 14 m comes from a block that was that narrow
        // to begin with.
        if (size.x < 14.0f || size.y < 14.0f) continue;
        if (rng.chance(0.3f)) {
            // A yard instead: stacked containers and a lorry.
            for (float x = p.min.x + 3.0f; x + 2.6f < p.max.x - 3.0f; x += 3.0f) {
                if (!rng.chance(0.7f)) continue;
                const int stack = rng.integer(1, 3);
                // Boxes rest at 0.16, 2.76 and 5.36 m. The colour is drawn inside this loop, so
                // the boxes in a stack differ in colour, unlike those in containerYard.
                for (int k = 0; k < stack; ++k) {
                    // One draw a statement: a function's arguments are evaluated in an order each
                    // compiler picks. Blue is drawn first, as when the shipped worlds were made.
                    const int blue = rng.integer(30, 160);
                    const int green = rng.integer(40, 120);
                    const int red = rng.integer(60, 200);
                    world.props.push_back({game::PropKind::Container, {x + 1.3f, kLotHeightM + 2.6f * float(k), (p.min.y + p.max.y) * 0.5f},
                                           0.0f, 1.0f, jitter(engine::Color::rgba8(red, green, blue), rng, 0.1f)});
                }
            }
            continue;
        }
        game::Building b;
        // The 2.5 m margin on each side leaves 5 m between warehouses on neighbouring plots.
        b.footprint = rectBetween(p.min + glm::vec2(2.5f), p.max - glm::vec2(2.5f));
        b.heightM = std::round(rng.range(7.0f, 12.0f));
        b.roof = rng.chance(0.6f) ? game::RoofShape::Sawtooth : game::RoofShape::Flat;
        b.roofHeightM = 2.0f;
        b.floorHeightM = 0.0f;
        b.colour = jitter(pick(palette.walls, rng), rng, 0.05f);
        b.roofColour = pick(palette.roofs, rng);
        b.windowColour = pick(palette.windows, rng);
        world.buildings.push_back(b);
    }
}

void containerYard(game::WorldAsset& world, const Block& block, Rng& rng) {
    lot(world, block, engine::Color::rgba8(140, 138, 132));
    // Rows repeat every 9 m, which leaves 2.9 m between containers 6.1 m long. A block 40 m deep
    // holds three rows, at 4, 13 and 22 m; a fourth at 31 would pass the far margin.
    for (float z = block.min.y + 4.0f; z + 6.1f < block.max.y - 4.0f; z += 9.0f) {
        for (float x = block.min.x + 3.0f; x + 2.5f < block.max.x - 3.0f; x += 2.7f) {
            // An empty place costs one draw, while a filled one goes on to draw its height and
            // colours.
            if (!rng.chance(0.8f)) continue;
            const int stack = rng.integer(1, 4);
            // Blue first, as above.
            const int blue = rng.integer(30, 170);
            const int green = rng.integer(40, 130);
            const int red = rng.integer(50, 210);
            // One colour is shared by the stack and only jittered for each box, so a stack reads
            // as a set.
            const engine::Color c = engine::Color::rgba8(red, green, blue);
            for (int k = 0; k < stack; ++k)
                world.props.push_back({game::PropKind::Container, {x + 1.25f, kLotHeightM + 2.6f * float(k), z + 3.05f}, 0.0f, 1.0f,
                                       jitter(c, rng, 0.12f)});
        }
    }
}

}  // namespace worldgen::fill
