/*
 * Turns a level number into a finished plan by searching a world's street graph and keeping the
 * first route that passes the checks. The number picks a world and a tier of limits, candidates
 * lists street sequences that roughly fit, and a hash puts them in a fixed shuffled order. In that
 * order place lays each one out and checkLevel judges it, with career cars added in between. The
 * prefab and name are made for the winner alone. Its first and last streets go into used_, so a
 * level's result depends on which levels were planned before it.
 */
#include "tools/levelgen/LevelPlanner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "game/world/RoadQuery.h"
#include "tools/levelgen/LevelChecks.h"
#include "tools/levelgen/LevelPrefab.h"

namespace levelgen {

namespace {

// Counts candidates skipped as already used as well as those that fail, so it bounds the whole
// loop.
constexpr int kMaxTries = 600;
// A flat guess for the length of one junction, used while searching; place later tests the real
// length.
constexpr float kJunctionM = 8.0f;
constexpr float kCarParkGapM = 0.7f;  // between the bay's far line and the car standing past it
constexpr float kStartAtM = 6.0f;

// The SplitMix64 step: close inputs give unrelated keys, and unsigned overflow simply wraps.
// Sorting by these keys shuffles the candidates the same way on every run.
std::uint64_t mix(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::string capitalised(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

// Gives "no turns", "1 turn" or "3 turns" for 0, 1 and 3.
std::string plural(int n, const char* one, const char* many) {
    if (n == 0) return std::string("no ") + many;
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Where `p` lies along the street lane, or a negative number when it is not on it.
float alongStreet(const StreetLane& s, glm::vec3 p) {
    // The direction must be a unit vector for the dot product to be metres. What is left after
    // removing the along part is the sideways distance, height included.
    const glm::vec3 d = p - s.start;
    const float along = glm::dot(d, s.direction);
    const float across = glm::length(d - s.direction * along);
    return across < 0.5f && along >= 0.0f && along <= s.lengthM ? along : -1.0f;
}

}  // namespace

// Each band assigns a whole new tier, so pins and flags have to be set after that assignment or
// they would be reset.
LevelTier careerTier(int n) {
    LevelTier t;
    if (n == 1) {
        // Downtown's first bay, straight on past the first lights.
        t = {.minMoves = 1, .maxMoves = 1, .minTurns = 0, .maxTurns = 0, .minLights = 1, .maxLights = 1, .minLengthM = 50.0f, .maxLengthM = 140.0f};
        t.pinStart = glm::vec3(-138.0f, 0.0f, -110.0f);
        t.pinEnd = glm::vec3(-138.0f, 0.0f, -35.0f);
    } else if (n <= 5) {
        t = {.minMoves = 0, .maxMoves = 0, .minTurns = 0, .maxTurns = 0, .minLights = 0, .maxLights = 0, .minLengthM = 25.0f, .maxLengthM = 70.0f};
    } else if (n <= 12) {
        // Lights stay out of the way up to level 9; from level 10 one is allowed.
        t = {.minMoves = 1, .maxMoves = 1, .minTurns = 1, .maxTurns = 1, .minLights = 0, .maxLights = n <= 9 ? 0 : 1, .minLengthM = 50.0f, .maxLengthM = 140.0f};
    } else if (n <= 20) {
        t = {.minMoves = 1, .maxMoves = 3, .minTurns = 0, .maxTurns = 1, .minLights = 1, .maxLights = 2, .minLengthM = 80.0f, .maxLengthM = 220.0f};
    } else if (n <= 30) {
        t = {.minMoves = 2, .maxMoves = 4, .minTurns = 2, .maxTurns = 3, .minLights = 0, .maxLights = 3, .minLengthM = 140.0f, .maxLengthM = 320.0f};
    } else if (n <= 42) {
        // The turn into the car park is one of these turns, so at least one and at most two are
        // left for junctions.
        t = {.minMoves = 1, .maxMoves = 3, .minTurns = 2, .maxTurns = 3, .minLights = 0, .maxLights = 2, .minLengthM = 80.0f, .maxLengthM = 300.0f};
        t.carPark = true;
        // Levels 34, 38 and 42.
        t.barrier = n % 4 == 2;
    } else {
        t = {.minMoves = 4, .maxMoves = 7, .minTurns = 2, .maxTurns = 5, .minLights = 3, .maxLights = 7, .minLengthM = 300.0f, .maxLengthM = 650.0f};
        t.carPark = n % 2 == 1;
        t.pavementCars = !t.carPark;
        // Levels 43, 49 and 55. All are odd, so they are car-park levels and have the aisle that a
        // barrier needs.
        t.barrier = n % 6 == 1;
    }
    return t;
}

LevelTier checkpointTier(int n) {
    // Integer division makes the limits rise in steps: level 1 allows 1 to 3 junctions, level 20
    // allows 4 to 7 and 470 to 760 m.
    LevelTier t{.minMoves = 1 + (n - 1) / 5, .maxMoves = 3 + (n - 1) / 4, .minTurns = 1, .maxTurns = 2 + (n - 1) / 5,
                .minLights = 0, .maxLights = 8, .minLengthM = 110.0f + 18.0f * float(n), .maxLengthM = 240.0f + 26.0f * float(n)};
    // Multiplying before dividing spreads the growth over the levels: 3 markers at level 1, 4 at
    // level 5 and 8 at level 20.
    t.checkpoints = 3 + (n - 1) * 5 / 19;
    if (n == 1) {
        // Three markers east along downtown's southern avenue.
        t.minMoves = t.maxMoves = 1;
        t.minTurns = t.maxTurns = 0;
        t.minLengthM = 60.0f;
        t.pinStart = glm::vec3(-110.0f, 0.0f, -72.0f);
        t.pinEnd = glm::vec3(-10.0f, 0.0f, -72.0f);
        t.pinCheckpoints = {{-80.0f, 0.0f, -72.0f}, {-45.0f, 0.0f, -72.0f}, {-10.0f, 0.0f, -72.0f}};
        t.pinTimeSeconds = 40.0f;
    }
    return t;
}

// used_ is sized from the member worlds_, not from the parameter, which has been moved from by
// then. This relies on worlds_ being declared before used_. The planning calls index used_ by a
// world's own index, so that must match its place in the list.
LevelPlanner::LevelPlanner(std::vector<std::unique_ptr<LevelWorld>> worlds, std::vector<LevelCarModel> cars)
    : worlds_(std::move(worlds)), cars_(std::move(cars)), used_(worlds_.size()) {}

// With three worlds, levels 1, 4 and 7 share the first. Needs a number from 1 and at least one
// world.
const LevelWorld& LevelPlanner::world(int number) const {
    return *worlds_[static_cast<std::size_t>((number - 1) % static_cast<int>(worlds_.size()))];
}

// A depth-first walk from each possible first street. One shared path, current, grows before each
// recursive call and is put back after it, so every change on the way in needs its undo on the way
// out.
std::vector<LevelPlanner::Candidate> LevelPlanner::candidates(const LevelWorld& world, const LevelTier& tier) const {
    std::vector<Candidate> out;
    const int entryTurn = tier.carPark ? 1 : 0;
    Candidate current;
    std::function<void(int)> walk = [&](int street) {
        const StreetLane& s = world.streets[static_cast<std::size_t>(street)];
        current.streets.push_back(street);
        // The stored length reaches only to the start of this street; this one reaches to its end.
        const float length = current.lengthM + s.lengthM;
        const int moves = static_cast<int>(current.moves.size());
        const int turns = current.turns + entryTurn;
        // The bay lies somewhere along the last street, so the minimum is held against its far end
        // and the maximum against its middle. With 80 m behind and a 100 m street, 180 must reach
        // the minimum and 130 must not pass the maximum. Recording a path doesn't end the walk, as
        // a longer one may fit too.
        if (moves >= tier.minMoves && turns >= tier.minTurns && turns <= tier.maxTurns && current.lights >= tier.minLights &&
            current.lights <= tier.maxLights && length >= tier.minLengthM && length - s.lengthM * 0.5f <= tier.maxLengthM) {
            Candidate c = current;
            c.lengthM = length;
            out.push_back(std::move(c));
        }
        if (moves < tier.maxMoves && length <= tier.maxLengthM) {
            for (const Move& m : s.moves) {
                // No street is driven twice, which also keeps the walk from circling.
                if (std::find(current.streets.begin(), current.streets.end(), m.to) != current.streets.end()) continue;
                const int turn = m.turn == Turn::Straight ? 0 : 1;
                // Only maximums can cut a branch here; a minimum not yet met may still be reached
                // further on.
                if (current.turns + turn + entryTurn > tier.maxTurns) continue;
                // The light belongs to the street being left, so one on the last street is not
                // counted.
                const int light = s.light.empty() ? 0 : 1;
                if (current.lights + light > tier.maxLights) continue;
                // Saved and restored rather than subtracted, so rounding can't build up over many
                // branches.
                const float before = current.lengthM;
                current.moves.push_back(m);
                current.turns += turn;
                current.lights += light;
                current.lengthM = length + kJunctionM;
                walk(m.to);
                current.lengthM = before;
                current.lights -= light;
                current.turns -= turn;
                current.moves.pop_back();
            }
        }
        current.streets.pop_back();
    };
    for (std::size_t s = 0; s < world.streets.size(); ++s) {
        if (tier.pinStart && alongStreet(world.streets[s], *tier.pinStart) < 0.0f) continue;
        walk(static_cast<int>(s));
    }
    // Filtered after the walk, since a path may pass through other streets before it reaches the
    // pinned one.
    if (tier.pinEnd) {
        std::erase_if(out, [&](const Candidate& c) {
            return alongStreet(world.streets[static_cast<std::size_t>(c.streets.back())], *tier.pinEnd) < 0.0f;
        });
    }
    return out;
}

void LevelPlanner::addCars(const LevelWorld& world, const LevelTier& tier, const RoutePlan& plan, LevelPlan& level, int number) const {
    if (cars_.empty()) return;
    int next = number;
    // Deals the models out in turn, starting at the level number. It returns a reference into
    // cars_, so the template index can be had by subtracting the array's start.
    auto model = [&]() -> const LevelCarModel& { return cars_[static_cast<std::size_t>(next++ % static_cast<int>(cars_.size()))]; };
    const glm::vec3 d = level.detail.endDirection;
    if (tier.carPark && plan.aisle) {
        // One just past the bay, so overshooting is a crash; the free bays beside it filled.
        const LevelCarModel& past = model();
        // For a 4.4 m car the centre is 2.7 + 0.7 + 2.2 = 5.6 m past the bay's centre.
        level.cars.push_back({static_cast<int>(&past - cars_.data()),
                              level.bay + d * (kBayLengthM * 0.5f + kCarParkGapM + past.sizeM.y * 0.5f),
                              level.bayHeadingDegrees + 180.0f, past.sizeM});
        for (const auto& [centre, heading] : plan.aisle->freeBays) {
            // The bay position is a 2D point whose y holds the world's z. Only bays within 7 m of
            // the finish along the aisle are filled.
            if (std::fabs(centre.x - level.bay.x) > 7.0f) continue;
            const LevelCarModel& m = model();
            level.cars.push_back({static_cast<int>(&m - cars_.data()), {centre.x, 0.0f, centre.y}, heading, m.sizeM});
        }
        return;
    }
    if (!tier.pavementCars) return;
    // On the pavement beside the bay, as cars are left half out of the way; only where nothing
    // stands (lamps, trees) and clear of the lane.
    const glm::vec3 kerbSide = rightOf(d);
    const float outM = world.laneWidthM * 0.5f + 1.9f;
    int placed = 0;
    // Negative is before the bay, positive past it. The nearest spots come first and the loop
    // stops at two cars.
    for (float along : {-7.0f, 7.0f, -12.0f, 12.0f, -17.0f}) {
        if (placed == 2) break;
        // Chosen by cars placed, so a refused spot doesn't use up a model.
        const LevelCarModel& m = cars_[static_cast<std::size_t>((number + placed) % static_cast<int>(cars_.size()))];
        // The copy holds only the new car, so a refusal is about this spot and not about a car
        // accepted earlier. The full set is checked again by career.
        LevelPlan trial = level;
        trial.cars = {{static_cast<int>(&m - cars_.data()), level.bay + d * along + kerbSide * outM, level.bayHeadingDegrees, m.sizeM}};
        trial.cars.front().positionM.y = 0.15f;
        bool onPavement = !game::isOnRoad(*world.asset, trial.cars.front().positionM);
        if (!onPavement || !checkLevel(world, trial).empty()) continue;
        level.cars.push_back(trial.cars.front());
        ++placed;
    }
}

// Lays out one candidate. On false, level and plan may be half filled, so the caller must move on
// to another candidate without using them.
bool LevelPlanner::place(const LevelWorld& world, const LevelTier& tier, const Candidate& c, LevelPlan& level, RoutePlan& plan) {
    plan = RoutePlan{};
    plan.streets = c.streets;
    plan.moves = c.moves;
    plan.startAtM = tier.pinStart ? alongStreet(world.streets[static_cast<std::size_t>(c.streets.front())], *tier.pinStart) : kStartAtM;
    const StreetLane& last = world.streets[static_cast<std::size_t>(c.streets.back())];
    if (tier.carPark) {
        // Aisles run along x, so only a street running along z can turn into one squarely.
        if (std::fabs(last.direction.z) < 0.9f) return false;
        const float x = last.start.x;
        for (const Aisle& aisle : world.aisles) {
            // The street must pass just outside the car park, within two lane widths of its low or
            // high x edge.
            const bool low = x < aisle.lotMin.x && x > aisle.lotMin.x - world.laneWidthM * 2.0f;
            const bool high = x > aisle.lotMax.x && x < aisle.lotMax.x + world.laneWidthM * 2.0f;
            if (!low && !high) continue;
            // Distance along the lane to the aisle's centre line; dividing by the direction
            // handles both ways of driving. From z 40 heading towards -z, an aisle at z 10 gives
            // -30 / -1 = 30 m.
            const float corner = (aisle.z - last.start.z) / last.direction.z;
            const float from = c.streets.size() == 1 ? kStartAtM : 12.0f;
            // The turn needs 14 m of straight lane before it, counted from the start point or from
            // 12 m in when the car arrives through a junction, and must come at least 2 m before
            // the lane ends.
            if (corner - kCarParkTurnRadiusM < from + 14.0f || corner > last.lengthM - 2.0f) continue;
            plan.aisle = &aisle;
            plan.aisleFromLow = low;
            break;
        }
        if (!plan.aisle) return false;
        // Varies the depth with the route: 3 streets give 9 m, 4 give 12 m and 5 give 15 m.
        plan.bayIntoAisleM = 9.0f + float(c.streets.size() % 3) * 3.0f;
    } else {
        plan.endAtM = tier.pinEnd ? alongStreet(last, *tier.pinEnd) : c.streets.size() == 1 ? last.lengthM - 16.0f : std::clamp(last.lengthM * 0.5f, 14.0f, last.lengthM - 16.0f);
    }
    level.detail = buildRoute(world, plan);
    if (!level.detail.valid) return false;
    const Route& r = level.detail;
    // The candidate's length was an estimate, so the built route is measured again.
    if (r.lengthM < tier.minLengthM || r.lengthM > tier.maxLengthM) return false;
    level.route = r.points;
    level.start = r.points.front();
    level.startHeadingDegrees = headingOf(r.startDirection);
    level.bay = r.end;
    level.bayHeadingDegrees = headingOf(r.endDirection);
    // The same level object is used for each try, so cars from a refused one must go.
    level.cars.clear();
    return true;
}

// Expects problems to be empty on entry: it is overwritten by failed checks and cleared on
// success.
LevelPlan LevelPlanner::career(int number, std::vector<std::string>& problems) {
    const LevelWorld& w = world(number);
    const LevelTier tier = careerTier(number);
    LevelPlan level;
    level.career = true;
    level.number = number;
    level.bonus = 100 + 10 * (number - 1);
    std::vector<Candidate> all = candidates(w, tier);
    std::vector<std::pair<std::uint64_t, std::size_t>> order;
    // The index follows the key, so equal keys still sort the same way.
    for (std::size_t i = 0; i < all.size(); ++i) order.push_back({mix(std::uint64_t(number) * 7919u + i), i});
    std::sort(order.begin(), order.end());
    std::vector<std::string>& used = used_[static_cast<std::size_t>(w.index)];
    int tries = 0;
    for (const auto& [key, i] : order) {
        if (tries++ >= kMaxTries) break;
        const Candidate& c = all[i];
        // Only the two end streets count, so another path between them is taken as a repeat. The
        // suffix lets a car-park level share the ends of a lane level.
        const std::string id = "career:" + std::to_string(c.streets.front()) + ">" + std::to_string(c.streets.back()) + (tier.carPark ? "p" : "");
        if (std::find(used.begin(), used.end(), id) != used.end()) continue;
        RoutePlan plan;
        if (!place(w, tier, c, level, plan)) continue;
        addCars(w, tier, plan, level, number);
        if (tier.pavementCars && level.cars.empty()) continue;
        std::vector<std::string> found = checkLevel(w, level);
        if (!found.empty()) {
            // Keeps just the latest failure, to report if no candidate succeeds.
            problems = found;
            continue;
        }
        level.prefab = levelPrefab(w, level, plan, {.barrier = tier.barrier, .arrows = 2 + number / 20});
        level.name = capitalised(w.name) + ": " + plural(level.detail.turnCount, "turn", "turns") + ", " +
                     plural(level.detail.lights, "light", "lights") + (tier.carPark ? ", a car-park bay" : ", a bay in the lane");
        used.push_back(id);
        problems.clear();
        return level;
    }
    // A refused try may have left its route behind, and an empty route is how the caller sees
    // failure.
    level.route.clear();
    if (problems.empty()) problems.push_back("no route through " + w.name + " fits career level " + std::to_string(number));
    return level;
}

// Follows the same search as career, with its own hash seed and id prefix, so the two modes don't
// block each other's routes.
LevelPlan LevelPlanner::checkpoint(int number, std::vector<std::string>& problems) {
    const LevelWorld& w = world(number);
    const LevelTier tier = checkpointTier(number);
    LevelPlan level;
    level.career = false;
    level.number = number;
    level.bonus = 100 + 20 * (number - 1);
    std::vector<Candidate> all = candidates(w, tier);
    std::vector<std::pair<std::uint64_t, std::size_t>> order;
    for (std::size_t i = 0; i < all.size(); ++i) order.push_back({mix(std::uint64_t(number) * 104729u + 17u + i), i});
    std::sort(order.begin(), order.end());
    std::vector<std::string>& used = used_[static_cast<std::size_t>(w.index)];
    int tries = 0;
    for (const auto& [key, i] : order) {
        if (tries++ >= kMaxTries) break;
        const Candidate& c = all[i];
        const std::string id = "checkpoint:" + std::to_string(c.streets.front()) + ">" + std::to_string(c.streets.back());
        if (std::find(used.begin(), used.end(), id) != used.end()) continue;
        RoutePlan plan;
        if (!place(w, tier, c, level, plan)) continue;
        const std::vector<glm::vec3>& r = level.route;
        level.checkpoints.clear();
        if (!tier.pinCheckpoints.empty()) level.checkpoints = tier.pinCheckpoints;
        // Spaced by point index, with the last marker on the final point: 101 points and 4 markers
        // give indices 25, 50, 75 and 100.
        for (int k = 1; k <= tier.checkpoints && tier.pinCheckpoints.empty(); ++k)
            level.checkpoints.push_back(r[(r.size() - 1) * static_cast<std::size_t>(k) / static_cast<std::size_t>(tier.checkpoints)]);
        // A careful driver: about 8 m/s, a wait at each light (most of a red phase), a moment to slow for each turn;
        // then the margin.
        const float careful = level.detail.lengthM / 8.0f + 13.0f * float(level.detail.lights) + 2.0f * float(level.detail.turnCount);
        // A 400 m route with 2 lights and 3 turns takes 50 + 26 + 6 = 82 s, which becomes 116 s
        // with the margin.
        level.levelTimeSeconds = tier.pinTimeSeconds > 0.0f ? tier.pinTimeSeconds : std::round(careful * 1.42f);
        std::vector<std::string> found = checkLevel(w, level);
        if (!found.empty()) {
            problems = found;
            continue;
        }
        level.prefab = levelPrefab(w, level, plan, {.barrier = false, .arrows = 1 + number / 8});
        level.name = capitalised(w.name) + ": " + plural(tier.checkpoints, "marker", "markers") + ", " +
                     plural(level.detail.turnCount, "turn", "turns") + ", " + plural(level.detail.lights, "light", "lights");
        used.push_back(id);
        problems.clear();
        return level;
    }
    level.route.clear();
    if (problems.empty()) problems.push_back("no route through " + w.name + " fits checkpoint level " + std::to_string(number));
    return level;
}

}  // namespace levelgen
