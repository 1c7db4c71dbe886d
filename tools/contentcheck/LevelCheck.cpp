/*
 * Measures level lists and mode starts against the worlds they are played in, and gathers what is
 * wrong as Problems instead of stopping at the first. The career and checkpoint checks have the
 * same shape: data per world (solid rectangles or road graphs) is built once, then each level is
 * tested for being playable, matched to its world by index, and measured for its start, its
 * targets and its route. A level that is refused or has no world goes no further, because the
 * later steps need both. The helpers append to the caller's list and keep nothing between calls.
 */
#include "tools/contentcheck/LevelCheck.h"

#include "game/flow/LevelDataCheck.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "game/world/RoadQuery.h"
#include "game/world/WorldColliders.h"
#include "tools/contentcheck/Footprint.h"
#include "tools/contentcheck/RoadGraph.h"

namespace contentcheck {

namespace {

std::string at(glm::vec3 p) {
    // snprintf cuts text that is too long instead of running past the buffer, so an extreme
    // coordinate only shortens the message.
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return text;
}

std::string heading(float degrees) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", degrees);
    return text;
}

void checkStart(const game::WorldAsset& world, glm::vec3 position, float headingDegrees, const std::string& what,
                const std::string& where, const LevelRules& rules, Problems& out) {
    // One start gives at most one problem: the heading is compared with the road only once the
    // position is known to be on it.
    if (!game::isOnRoad(world, position)) {
        out.push_back({where, what + " at " + at(position) + " is off the road of " + world.name});
    } else if (!game::isAlongRoad(world, position, headingDegrees, rules.headingToleranceDegrees)) {
        out.push_back({where, what + " at " + at(position) + " faces " + heading(headingDegrees) +
                                  ", across the road of " + world.name});
    }
}

void checkRouteOnRoad(const game::WorldAsset& world, const std::vector<glm::vec3>& route, const std::string& where,
                      Problems& out) {
    // Only the points themselves are tested, not the stretches between them. The number in the
    // message is the index in the route, so it counts from 0, while levels and checkpoints are
    // reported from 1.
    for (std::size_t i = 0; i < route.size(); ++i) {
        if (!game::isOnRoad(world, route[i]))
            out.push_back({where, "route point " + std::to_string(i) + " at " + at(route[i]) + " is off the road"});
    }
}

const game::WorldAsset* worldFor(const LevelSetting& setting, std::size_t levelIndex) {
    // The empty test also guards the modulo below against dividing by zero. With 3 maps, level
    // index 7 gets maps[7 % 3], which is maps[1], the same world as index 1 and 4.
    if (setting.maps.empty()) return nullptr;
    return setting.maps[levelIndex % setting.maps.size()];
}

// The ground rectangles of everything solid in a world: buildings, parked props, poles, trunks.
std::vector<game::GroundRect> solidsOf(const game::WorldAsset& world) {
    std::vector<game::GroundRect> out;
    // Height is dropped: a GroundRect keeps world x as its x and world z as its y. That is why the
    // messages in checkBay print centreM.y for a z coordinate.
    for (const game::ObstacleBox& box : game::buildWorldColliders(world).obstacles)
        out.push_back({{box.centreM.x, box.centreM.z}, {box.sizeM.x, box.sizeM.z}, box.headingDegrees});
    return out;
}

void checkBay(const game::Levels& level, const std::vector<game::GroundRect>& solids, const std::string& worldName,
              const game::GroundRect& bay, const LevelSetting& setting, std::size_t levelCarCount,
              const LevelRules& rules, const std::string& where, Problems& out) {
    // Each solid that overlaps gets a line of its own, with its place and size, so it can be found
    // in the world.
    for (const game::GroundRect& solid : solids) {
        if (!rectsOverlap(bay, solid, rules.overlapSlackM)) continue;
        char text[160];
        std::snprintf(text, sizeof text, "the bay overlaps a solid obstacle of %s at (%.1f, %.1f), %.1f x %.1f m",
                      worldName.c_str(), solid.centreM.x, solid.centreM.y, solid.sizeM.x, solid.sizeM.y);
        out.push_back({where, text});
    }
    for (std::size_t c = 0; c < level.levelCars.size(); ++c) {
        const game::LevelCar& car = level.levelCars[c];
        // The sign is tested before the cast, since a negative index would turn into a huge
        // unsigned one. With 5 templates, 0 to 4 pass and 5 is reported. A bad index must not
        // reach carFootprints, hence the continue.
        if (car.levelCarIndex < 0 || std::size_t(car.levelCarIndex) >= levelCarCount) {
            out.push_back({where, "level car " + std::to_string(c) + " names car template " +
                                      std::to_string(car.levelCarIndex) + " of " + std::to_string(levelCarCount)});
            continue;
        }
        // Without a footprint function the overlap with parked cars is left out, but the template
        // indices above are still checked.
        if (!setting.carFootprints) continue;
        for (const game::GroundRect& footprint : setting.carFootprints(car.levelCarIndex, car.pos)) {
            if (rectsOverlap(bay, footprint, rules.overlapSlackM)) {
                out.push_back({where, "the bay overlaps parked car " + std::to_string(c) + " at " + at(car.pos.position)});
                // A car can cover several rectangles; the first that overlaps is enough to report
                // the car once.
                break;
            }
        }
    }
}

}  // namespace

Problems checkCareerLevels(const game::LevelData& levels, const LevelSetting& setting, const LevelRules& rules) {
    Problems out;
    if (levels.levels.empty()) out.push_back({"career", "there are no career levels"});
    std::vector<std::vector<game::GroundRect>> solids;
    // Filled in the order of setting.maps, so that k % solids.size() further down picks the
    // rectangles of the very world worldFor returns. The entries of setting.maps must not be null,
    // as each is dereferenced here.
    for (const game::WorldAsset* world : setting.maps) solids.push_back(solidsOf(*world));
    for (std::size_t k = 0; k < levels.levels.size(); ++k) {
        const game::Levels& level = levels.levels[k];
        const std::string where = "career " + std::to_string(k + 1);
        // The game refuses such a level; the checks below would only measure nonsense.
        if (auto problem = game::CareerLevelProblem(level)) {
            out.push_back({where, "cannot be played: " + *problem});
            continue;
        }
        // Null only when setting.maps is empty. Leaving the level then also keeps the modulo by
        // solids.size() below from dividing by zero.
        const game::WorldAsset* world = worldFor(setting, k);
        if (!world) {
            out.push_back({where, "no world to play it in"});
            continue;
        }
        const glm::vec3 start = level.carPosition.position;
        const glm::vec3 finish = level.finishPos.position;
        const float finishHeading = headingOf(level.finishPos.rotation);
        checkStart(*world, start, headingOf(level.carPosition.rotation), "the car start", where, rules, out);
        checkStart(*world, finish, finishHeading, "the finish", where, rules, out);
        // The bay is centred on the finish and turned with it. The same rectangle serves twice:
        // for the overlaps in checkBay and for where the route has to end.
        const game::GroundRect bay{{finish.x, finish.z}, setting.baySizeM, finishHeading};
        checkBay(level, solids[k % solids.size()], world->name, bay, setting, levels.levelCars.size(), rules, where, out);

        if (level.route.empty()) {
            // The rule decides only whether a missing route is reported. The level is left either
            // way, because front() and back() below need at least one point.
            if (rules.requireRoutes) out.push_back({where, "has no route"});
            continue;
        }
        checkRouteOnRoad(*world, level.route, where, out);
        if (groundDistance(level.route.front(), start) > rules.routeStartM)
            out.push_back({where, "the route starts at " + at(level.route.front()) + ", away from the car start " + at(start)});
        if (!game::rectContains(bay, level.route.back()))
            out.push_back({where, "the route ends at " + at(level.route.back()) + ", outside the bay at " + at(finish)});
    }
    return out;
}

Problems checkCheckpointLevels(const game::CheckpointData& levels, const LevelSetting& setting, const LevelRules& rules) {
    Problems out;
    if (levels.cpLevels.empty()) out.push_back({"checkpoint", "there are no checkpoint levels"});
    std::vector<RoadGraph> graphs;
    // One graph for each world, in the order of setting.maps, so the index k % graphs.size()
    // matches worldFor. Reserving first keeps the finished graphs from being moved while the rest
    // are built.
    graphs.reserve(setting.maps.size());
    for (const game::WorldAsset* world : setting.maps) graphs.emplace_back(*world);
    for (std::size_t k = 0; k < levels.cpLevels.size(); ++k) {
        const game::CheckpointLevels& level = levels.cpLevels[k];
        const std::string where = "checkpoint " + std::to_string(k + 1);
        if (auto problem = game::CheckpointLevelProblem(level)) {
            out.push_back({where, "cannot be played: " + *problem});
            continue;
        }
        const game::WorldAsset* world = worldFor(setting, k);
        if (!world) {
            out.push_back({where, "no world to play it in"});
            continue;
        }
        const RoadGraph& graph = graphs[k % graphs.size()];
        const glm::vec3 start = level.carPosition.position;
        checkStart(*world, start, headingOf(level.carPosition.rotation), "the car start", where, rules, out);
        // Written as a negated comparison so that NaN is caught too: every comparison with NaN is
        // false, so levelTime <= 0 would let it through. Infinity is above zero and needs the
        // isfinite test.
        if (!(level.levelTime > 0.0f) || !std::isfinite(level.levelTime))
            out.push_back({where, "levelTime " + std::to_string(level.levelTime) + " is not above zero"});
        if (level.cpPositions.empty()) out.push_back({where, "has no checkpoints"});
        // Worked out once for each level from its start, then asked for every marker below.
        const std::vector<bool> reached = graph.reachableFrom(start);
        for (std::size_t i = 0; i < level.cpPositions.size(); ++i) {
            const glm::vec3 p = level.cpPositions[i].position;
            const std::string what = "checkpoint " + std::to_string(i + 1) + " at " + at(p);
            // A marker off the road is reported as that alone; reachability is asked only for
            // markers that are on it.
            if (!game::isOnRoad(*world, p)) out.push_back({where, what + " is off the road"});
            else if (!graph.reaches(reached, p)) out.push_back({where, what + " cannot be reached on the road from the start"});
        }
        if (level.route.empty()) {
            if (rules.requireRoutes) out.push_back({where, "has no route"});
            continue;
        }
        checkRouteOnRoad(*world, level.route, where, out);
        if (groundDistance(level.route.front(), start) > rules.routeStartM)
            out.push_back({where, "the route starts at " + at(level.route.front()) + ", away from the car start " + at(start)});
        float lengthM = 0.0f;
        for (std::size_t i = 1; i < level.route.size(); ++i) lengthM += groundDistance(level.route[i - 1], level.route[i]);
        // The time is tested again because a bad one was reported above without leaving the level,
        // and it is the divisor here. For example, a 900 m route in 50 s asks for 18 m/s, above
        // the default limit of 15, while 60 s asks for exactly 15 and passes.
        if (level.levelTime > 0.0f && lengthM / level.levelTime > rules.maxAverageSpeedMps) {
            char text[160];
            std::snprintf(text, sizeof text, "the route is %.0f m long: %.0f s asks for %.1f m/s on average", lengthM,
                          level.levelTime, lengthM / level.levelTime);
            out.push_back({where, text});
        }
        // The route passes the markers in their order: each one after the point that passed the last.
        std::size_t from = 0;
        for (std::size_t i = 0; i < level.cpPositions.size(); ++i) {
            const glm::vec3 p = level.cpPositions[i].position;
            // The search resumes at the point that passed the previous marker, not at the one
            // after it, so a single route point may pass two markers that lie close together. If
            // point 3 passed checkpoint 1, checkpoint 2 is looked for from point 3 on, and a pass
            // at point 1 does not count.
            std::size_t j = from;
            while (j < level.route.size() && groundDistance(level.route[j], p) > rules.routePassM) ++j;
            if (j == level.route.size()) {
                out.push_back({where, "the route does not pass checkpoint " + std::to_string(i + 1) + " at " + at(p) +
                                          (i > 0 ? " after checkpoint " + std::to_string(i) : std::string())});
                // Once a marker is missed there is no point to resume from, so the later markers
                // are not judged and the level gets one such line.
                break;
            }
            from = j;
        }
    }
    return out;
}

Problems checkModeStarts(const game::WorldAsset& world, const std::vector<ModeStart>& starts, const LevelRules& rules) {
    Problems out;
    // The name of the start takes the place of a level name in the report.
    for (const ModeStart& start : starts)
        checkStart(world, start.positionM, start.headingDegrees, "the start", start.name, rules, out);
    return out;
}

}  // namespace contentcheck
