/*
 * Repairs or drops world records before anything is built from them. prepare() runs each list
 * through filter(), whose per-type rule edits a record in place and then says whether it stays.
 * Colours and sizes can be pulled into range, while a position that is not finite or lies out of
 * bounds costs the record. Finite checks come before clamps, since std::clamp lets NaN through.
 * What was trimmed or dropped comes back as text, one line per problem.
 */
#include <algorithm>
#include <cmath>

#include "game/world/WorldAsset.h"

namespace game {

// At heading 90 the cosine is 0 and the sine 1, so point (5, 0) of a rectangle centred on (10, 20)
// lands at x = 10 and z = 20 - 5 = 15.
glm::vec3 rectPoint(const GroundRect& r, float x, float z, float y) {
    const float h = glm::radians(r.headingDegrees);
    const float c = std::cos(h), s = std::sin(h);
    // The rectangle's x runs along (cos h, -sin h), its z along (sin h, cos h).
    return {r.centreM.x + x * c + z * s, y, r.centreM.y - x * s + z * c};
}

namespace {

bool finite(float v) { return std::isfinite(v); }
bool finite(glm::vec2 v) { return finite(v.x) && finite(v.y); }

bool inBounds(glm::vec2 v) {
    return finite(v) && std::fabs(v.x) <= WorldAsset::kMaxCoordinateM && std::fabs(v.y) <= WorldAsset::kMaxCoordinateM;
}
bool inBounds(glm::vec3 v) { return inBounds(glm::vec2(v.x, v.z)) && std::fabs(v.y) <= WorldAsset::kMaxCoordinateM; }

// Expects a finite value. A negative size becomes 0, so the rectangle stays but covers no area.
float clampSize(float v) { return std::clamp(v, 0.0f, WorldAsset::kMaxSizeM); }

// A channel that is not finite becomes 1, so a bad colour never costs a record.
void clampColour(engine::Color& c) {
    for (float* ch : {&c.r, &c.g, &c.b, &c.a}) *ch = finite(*ch) ? std::clamp(*ch, 0.0f, 1.0f) : 1.0f;
}

// The checks come before the first write, so a refused rectangle is left untouched. fmod keeps the
// sign: -450 degrees becomes -90.
bool saneRect(GroundRect& r) {
    if (!inBounds(r.centreM) || !finite(r.sizeM) || !finite(r.headingDegrees)) return false;
    r.sizeM = {clampSize(r.sizeM.x), clampSize(r.sizeM.y)};
    r.headingDegrees = std::fmod(r.headingDegrees, 360.0f);
    return true;
}

// Keeps the records `keep` accepts (it may repair them), trims the list to the limit and
// notes what went.
template <class T, class Keep>
void filter(std::vector<T>& list, const char* what, Keep keep, std::vector<std::string>& problems) {
    // The trim comes before the damage check, so 20005 records with 10 damaged among the first
    // 20000 leave 19990, and the last five are not used to fill up.
    if (list.size() > WorldAsset::kMaxRecords) {
        problems.push_back(std::string(what) + ": " + std::to_string(list.size()) + " records, only the first " +
                           std::to_string(WorldAsset::kMaxRecords) + " kept");
        list.resize(WorldAsset::kMaxRecords);
    }
    std::size_t dropped = 0;
    std::vector<T> kept;
    kept.reserve(list.size());
    for (T& item : list) {
        // `keep` gets the item by reference, so its repairs are already in place when the item is
        // moved across. The order of the survivors does not change.
        if (keep(item)) {
            kept.push_back(std::move(item));
        } else {
            ++dropped;
        }
    }
    if (dropped) problems.push_back(std::string(what) + ": " + std::to_string(dropped) + " damaged records dropped");
    list = std::move(kept);
}

}  // namespace

std::vector<std::string> WorldAsset::prepare() {
    std::vector<std::string> problems;
    // Cached geometry was made from the records as they stood before this call, so it must not
    // outlive their repair.
    geometryCache.reset();
    // A world has exactly one ground, so it is replaced where a list record would be dropped.
    if (!saneRect(ground)) {
        problems.push_back("ground: damaged; a 1 km square is used");
        ground = GroundRect{{0.0f, 0.0f}, {1000.0f, 1000.0f}, 0.0f};
    }
    clampColour(groundColour);
    filter(water, "water", [](GroundRect& r) { return saneRect(r); }, problems);
    filter(roads, "roads", [](RoadPiece& p) { clampColour(p.colour); return saneRect(p.rect); }, problems);
    filter(markings, "markings", [](Marking& m) { clampColour(m.colour); return saneRect(m.rect); }, problems);
    filter(slabs, "slabs", [](Slab& s) {
        clampColour(s.colour);
        clampColour(s.sideColour);
        if (!finite(s.heightM)) return false;
        s.heightM = std::clamp(s.heightM, 0.0f, 50.0f);
        return saneRect(s.rect);
    }, problems);
    filter(buildings, "buildings", [](Building& b) {
        clampColour(b.colour);
        clampColour(b.roofColour);
        clampColour(b.windowColour);
        if (!finite(b.heightM) || !finite(b.roofHeightM) || !finite(b.floorHeightM)) return false;
        b.heightM = std::clamp(b.heightM, 0.5f, 500.0f);
        b.roofHeightM = std::clamp(b.roofHeightM, 0.0f, 50.0f);
        // A floor under a metre would turn one facade into thousands of bands.
        b.floorHeightM = b.floorHeightM < 1.0f ? 0.0f : std::min(b.floorHeightM, 50.0f);
        if (b.roof != RoofShape::Flat && b.roof != RoofShape::Gable && b.roof != RoofShape::Sawtooth) b.roof = RoofShape::Flat;
        // saneRect() has to run first: it turns a negative width into 0, which the size tests then
        // refuse. Slabs and roads of zero size are kept.
        return saneRect(b.footprint) && b.footprint.sizeM.x > 0.0f && b.footprint.sizeM.y > 0.0f;
    }, problems);
    filter(props, "props", [](Prop& p) {
        clampColour(p.colour);
        // TurnRight must stay the last kind, or this bound has to move with the enum; a kind
        // beyond it is dropped.
        if (static_cast<int>(p.kind) < 0 || static_cast<int>(p.kind) > static_cast<int>(PropKind::TurnRight)) return false;
        if (!finite(p.scale) || !finite(p.headingDegrees)) return false;
        p.scale = std::clamp(p.scale, 0.1f, 10.0f);
        return inBounds(p.positionM);
    }, problems);
    filter(lights, "lights", [](LightPost& l) {
        for (float* s : {&l.greenSeconds, &l.amberSeconds, &l.redSeconds, &l.offsetSeconds})
            if (!finite(*s)) *s = 0.0f;
        return !l.id.empty() && l.id.size() <= 64 && l.phaseOf.size() <= 64 && inBounds(l.positionM) &&
               finite(l.headingDegrees);
    }, problems);
    filter(spawns, "spawns", [](SpawnPoint& s) { return inBounds(s.positionM) && finite(s.headingDegrees); }, problems);
    filter(roadAreas, "roadAreas", [](RoadArea& a) { return finite(a.alongHeadingDegrees) && saneRect(a.rect); }, problems);
    prepared_ = true;
    return problems;
}

// The first of several equal names wins, and an unknown name gives null. The pointer goes into
// `spawns`, so changing that list or calling prepare() can leave it dangling.
const SpawnPoint* WorldAsset::spawn(const std::string& spawnName) const {
    for (const SpawnPoint& s : spawns)
        if (s.name == spawnName) return &s;
    return nullptr;
}

}  // namespace game
