/*
 * Loads a world's JSON and its lane file, then derives what route planning needs: straight streets
 * with the moves between them, the lane width, and car-park aisles with their free bays. Loading
 * stops at the first file that can't be read or decoded, returning null with the reason in error.
 * The world file has to come first because it names the lane file, and the analysis runs last, on
 * the complete world. Streets come from the lane network, while aisles are worked out from road
 * areas, painted lines and parked cars.
 */
#include "tools/levelgen/LevelWorld.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/JsonFile.h"
#include "game/world/RoadQuery.h"
#include "game/world/WorldCodecs.h"

namespace levelgen {

namespace {

// Reads the world's members with the codecs the game uses; nothing here names other objects
// or assets, so no scene or asset cache is needed.
class PlainContext : public engine::ReadContext {
public:
    // Answers at once with null, so no reference is left waiting.
    void deferObjectReference(const std::string&, std::function<void(engine::Object*)> bind) override { bind(nullptr); }
    engine::AssetCache* assets() override { return nullptr; }
};

// A missing member keeps its default and is no error. Failures are appended rather than returned,
// so one load reports every bad member of a file together.
template <class T>
void readMember(const engine::Json& j, const char* name, T& out, engine::ReadContext& ctx, std::string& error) {
    auto it = j.find(name);
    if (it == j.end()) return;
    if (auto e = engine::FieldCodec<T>::read(*it, out, ctx)) error += std::string(name) + ": " + *e + "; ";
}

constexpr float kMinStreetLaneM = 20.0f;

}  // namespace

// Degrees from +z towards +x: +z gives 0, +x gives 90 and -x gives -90.
float headingOf(glm::vec3 d) { return glm::degrees(std::atan2(d.x, d.z)); }
// A quarter turn on the ground: facing +z, right is +x. Height is dropped, so the result has unit
// length only for a level unit direction.
glm::vec3 rightOf(glm::vec3 d) { return {d.z, 0.0f, -d.x}; }

// Gives an index into streets, not a lane number; -1 means the lane was not kept as a street.
int LevelWorld::streetOfLane(int lane) const {
    for (std::size_t i = 0; i < streets.size(); ++i)
        if (streets[i].lane == lane) return static_cast<int>(i);
    return -1;
}

std::unique_ptr<LevelWorld> loadLevelWorld(const std::filesystem::path& contentDir, const std::string& name, int index,
                                           std::string& error) {
    auto world = std::make_unique<LevelWorld>();
    world->name = name;
    world->index = index;
    world->asset = std::make_shared<game::WorldAsset>();
    const auto document = engine::readJsonFile(contentDir / "worlds" / name / "world.json");
    if (!document) {
        error = document.error();
        return nullptr;
    }
    PlainContext ctx;
    game::WorldAsset& w = *world->asset;
    std::string problems;
    readMember(*document, "name", w.name, ctx, problems);
    readMember(*document, "ground", w.ground, ctx, problems);
    readMember(*document, "water", w.water, ctx, problems);
    readMember(*document, "roads", w.roads, ctx, problems);
    readMember(*document, "markings", w.markings, ctx, problems);
    readMember(*document, "slabs", w.slabs, ctx, problems);
    readMember(*document, "buildings", w.buildings, ctx, problems);
    readMember(*document, "props", w.props, ctx, problems);
    readMember(*document, "lights", w.lights, ctx, problems);
    readMember(*document, "spawns", w.spawns, ctx, problems);
    readMember(*document, "roadAreas", w.roadAreas, ctx, problems);
    readMember(*document, "lanes", w.lanes, ctx, problems);
    if (!problems.empty()) {
        error = name + "/world.json: " + problems;
        return nullptr;
    }
    w.prepare();
    // This path is relative to the content folder, not to the world's own.
    const auto lanes = engine::readJsonFile(contentDir / w.lanes);
    if (!lanes) {
        error = lanes.error();
        return nullptr;
    }
    readMember(*lanes, "lanes", world->lanes.lanes, ctx, problems);
    readMember(*lanes, "stopLines", world->lanes.stopLines, ctx, problems);
    if (!problems.empty()) {
        error = w.lanes + ": " + problems;
        return nullptr;
    }
    // Done once both lists are read and before the analysis queries the network.
    world->lanes.prepare();
    analyseWorld(*world);
    return world;
}

namespace {

// Works in two passes, because a move stores the index of its target street and that street may
// come later in the lane order.
void findStreets(LevelWorld& world) {
    const engine::LaneNetwork& lanes = world.lanes;
    world.streets.clear();
    for (int i = 0; i < lanes.laneCount(); ++i) {
        const engine::Lane& lane = lanes.lanes[static_cast<std::size_t>(i)];
        // Two points mean a straight lane; curved and short ones are left out.
        if (lane.points.size() != 2 || lanes.length(i) < kMinStreetLaneM) continue;
        StreetLane s;
        s.lane = i;
        s.start = lane.points.front();
        s.end = lane.points.back();
        s.lengthM = lanes.length(i);
        s.direction = glm::normalize(s.end - s.start);
        // With more than one stop line on a lane, the last one listed is kept.
        for (int stop : lanes.stopLinesOn(i)) {
            s.light = lanes.stopLines[static_cast<std::size_t>(stop)].light;
            s.stopAtM = lanes.stopDistance(stop);
        }
        world.streets.push_back(std::move(s));
    }
    for (StreetLane& s : world.streets) {
        // Two steps through the network: from the street to a linking lane, then to the lane that
        // one leads into.
        for (int link : lanes.next(s.lane)) {
            for (int onward : lanes.next(link)) {
                const int to = world.streetOfLane(onward);
                if (to < 0) continue;  // a loop at a street end, or a lane we do not route on
                const glm::vec3 v = world.streets[static_cast<std::size_t>(to)].direction;
                // For unit directions these are the cosine of the angle between the streets and
                // its sideways part. Within 60 degrees counts as straight on and beyond 120 as
                // turning back. From +z into +x, along is 0 and side is 1, a right turn.
                const float along = glm::dot(s.direction, v);
                const float side = glm::dot(rightOf(s.direction), v);
                if (along < -0.5f) continue;  // turning back
                const Turn turn = along > 0.5f ? Turn::Straight : (side > 0.0f ? Turn::Right : Turn::Left);
                s.moves.push_back({link, to, turn});
            }
        }
    }
    // Lane width from the distance between the two lanes of one street.
    float best = 1e9f;
    for (const StreetLane& a : world.streets) {
        for (const StreetLane& b : world.streets) {
            // Only lanes running in opposite directions are compared.
            if (glm::dot(a.direction, b.direction) > -0.99f) continue;
            const glm::vec3 d = b.start - a.start;
            const float across = std::fabs(glm::dot(d, rightOf(a.direction)));
            // Opposite lanes centred at x = -2 and x = 2 give 4 m. Pairs under half a metre apart
            // lie on one line, further along the same road, and would give a false width.
            if (across > 0.5f && across < best) best = across;
        }
    }
    // Without a believable pair the width the world already has is kept.
    if (best < 10.0f) world.laneWidthM = best;
}

// Car parks are road areas with no direction that are far larger than a junction; their bays
// are painted as thin lines across x, so the rows and the aisles between them show in the paint.
void findAisles(LevelWorld& world) {
    const game::WorldAsset& w = *world.asset;
    world.aisles.clear();
    for (const game::RoadArea& area : w.roadAreas) {
        if (area.alongHeadingDegrees >= 0.0f || area.rect.sizeM.x < 30.0f || area.rect.sizeM.y < 30.0f) continue;
        // The bounds below treat the sizes as lying along x and z, which holds only for an area
        // that is unrotated or turned by half a circle.
        if (std::fmod(std::fabs(area.rect.headingDegrees), 180.0f) > 0.01f) continue;
        // In these 2D points y holds the world's z.
        const glm::vec2 lo = area.rect.centreM - area.rect.sizeM * 0.5f, hi = area.rect.centreM + area.rect.sizeM * 0.5f;
        std::vector<std::pair<float, float>> rows;  // z extents of the bay lines
        std::vector<float> lineXs;
        for (const game::Marking& m : w.markings) {
            const glm::vec2 c = m.rect.centreM;
            if (c.x < lo.x || c.x > hi.x || c.y < lo.y || c.y > hi.y) continue;
            // Keeps lines at most 0.3 m wide in x and at least 4 m long in z.
            if (m.rect.sizeM.x > 0.3f || m.rect.sizeM.y < 4.0f) continue;
            const std::pair<float, float> row{c.y - m.rect.sizeM.y * 0.5f, c.y + m.rect.sizeM.y * 0.5f};
            // Each row has many lines with the same extent, so starts within 5 cm count as one
            // row. The x positions are merged likewise.
            if (std::find_if(rows.begin(), rows.end(), [&](auto r) { return std::fabs(r.first - row.first) < 0.05f; }) == rows.end())
                rows.push_back(row);
            if (std::find_if(lineXs.begin(), lineXs.end(), [&](float x) { return std::fabs(x - c.x) < 0.05f; }) == lineXs.end())
                lineXs.push_back(c.x);
        }
        // Sorting makes neighbours in the lists neighbours on the ground, which the gaps and bay
        // centres below depend on.
        std::sort(rows.begin(), rows.end());
        std::sort(lineXs.begin(), lineXs.end());
        for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
            // Rows at z 0 to 5 and 12 to 17 leave a 7 m gap: an aisle centred on 8.5 with a half
            // width of 3.5. Gaps under 6 m are passed over.
            const float gapLo = rows[i].second, gapHi = rows[i + 1].first;
            if (gapHi - gapLo < 6.0f) continue;
            Aisle aisle{lo, hi, (gapLo + gapHi) * 0.5f, (gapHi - gapLo) * 0.5f, {}};
            // Bays of the two rows that face this aisle, where no parked car stands.
            for (std::size_t k = 0; k + 1 < lineXs.size(); ++k) {
                // A bay's centre is halfway between two neighbouring lines.
                const float x = (lineXs[k] + lineXs[k + 1]) * 0.5f;
                // The headings point into the aisle: 0 faces +z from the lower row, 180 faces -z
                // from the upper one.
                for (const auto& [rowCentreZ, heading] : {std::pair{(rows[i].first + rows[i].second) * 0.5f, 0.0f},
                                                         std::pair{(rows[i + 1].first + rows[i + 1].second) * 0.5f, 180.0f}}) {
                    // A copy, as the sanitizer build's compiler cannot capture a structured binding.
                    const float rowZ = rowCentreZ;
                    // A parked car fills the bay when its centre is within 1 m across and 2 m
                    // along.
                    const bool taken = std::any_of(w.props.begin(), w.props.end(), [&](const game::Prop& p) {
                        return p.kind == game::PropKind::ParkedCar && std::fabs(p.positionM.x - x) < 1.0f &&
                               std::fabs(p.positionM.z - rowZ) < 2.0f;
                    });
                    if (!taken) aisle.freeBays.push_back({{x, rowZ}, heading});
                }
            }
            world.aisles.push_back(std::move(aisle));
        }
    }
}

}  // namespace

// Needs the asset and lanes loaded. Streets and aisles are cleared before they are filled, so a
// second call does not double them.
void analyseWorld(LevelWorld& world) {
    world.obstacles = game::buildWorldColliders(*world.asset).obstacles;
    world.offRoad = game::offRoadSensorBoxes(*world.asset);
    findStreets(world);
    findAisles(world);
}

}  // namespace levelgen
