/*
 * Decides whether a career or checkpoint level holds playable numbers, and words the first problem
 * found. Small checks for places, rotations, routes and bonuses each return nothing when
 * satisfied, and the two public functions run them in a fixed order and pass on the first message.
 * The member path is built up on the way down, so a message names the exact number, such as
 * "levelCars[2].pos.position.y".
 */
#include "game/flow/LevelDataCheck.h"

#include <cmath>
#include <sstream>

namespace game {

namespace {

// Stream formatting keeps extreme values short: 1e38 reads "1e+38", where std::to_string would
// spell out every digit.
std::string number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::optional<std::string> placeProblem(const glm::vec3& p, const std::string& name, const LevelBounds& bounds) {
    const char* axes[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        // Index 1 is y, which has the smaller height limit; x and z share the horizontal one.
        const float limit = i == 1 ? bounds.heightM : bounds.worldHalfExtentM;
        // The test is negated so that NaN, which fails every comparison, is reported too. The
        // limit itself passes: 5000 is accepted for x with the default bounds.
        if (!(std::fabs(p[i]) <= limit))
            return name + "." + axes[i] + " " + number(p[i]) + " is outside the world (within " + number(limit) + " m)";
    }
    return std::nullopt;
}

std::optional<std::string> placementProblem(const Placement& at, const std::string& name, const LevelBounds& bounds) {
    if (auto problem = placeProblem(at.position, name + ".position", bounds)) return problem;
    const glm::quat& q = at.rotation;
    const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    // Only a quaternion of length 1 is a rotation. The tolerance leaves room for rounding: 0.9995
    // passes, while 1.002, an all-zero quaternion or NaN does not.
    if (!(std::fabs(length - 1.0f) < 1e-3f)) return name + ".rotation is not a rotation";
    return std::nullopt;
}

std::optional<std::string> routeProblem(const std::vector<glm::vec3>& route, const LevelBounds& bounds) {
    for (std::size_t i = 0; i < route.size(); ++i) {
        if (auto problem = placeProblem(route[i], "route[" + std::to_string(i) + "]", bounds)) return problem;
    }
    return std::nullopt;
}

std::optional<std::string> bonusProblem(std::int32_t bonus, const LevelBounds& bounds) {
    if (bonus >= 0 && bonus <= bounds.maxBonus) return std::nullopt;
    return "levelBonus " + std::to_string(bonus) + " is not from 0 to " + std::to_string(bounds.maxBonus);
}

}  // namespace

std::optional<std::string> CareerLevelProblem(const Levels& level, const LevelBounds& bounds) {
    // Damage comes first because members that were not read may hold defaults, and those would
    // pass the checks below.
    if (!level.damage.empty()) return "its data cannot be read (" + level.damage + ")";
    if (auto problem = bonusProblem(level.levelBonus, bounds)) return problem;
    if (auto problem = placementProblem(level.carPosition, "carPosition", bounds)) return problem;
    if (auto problem = placementProblem(level.finishPos, "finishPos", bounds)) return problem;
    for (std::size_t i = 0; i < level.levelCars.size(); ++i) {
        if (auto problem = placementProblem(level.levelCars[i].pos, "levelCars[" + std::to_string(i) + "].pos", bounds))
            return problem;
    }
    return routeProblem(level.route, bounds);
}

std::optional<std::string> CheckpointLevelProblem(const CheckpointLevels& level, const LevelBounds& bounds) {
    if (!level.damage.empty()) return "its data cannot be read (" + level.damage + ")";
    if (!(level.levelTime >= bounds.minTimeSeconds && level.levelTime <= bounds.maxTimeSeconds)) {
        return "levelTime " + number(level.levelTime) + " is not from " + number(bounds.minTimeSeconds) + " to " +
               number(bounds.maxTimeSeconds) + " s";
    }
    if (auto problem = bonusProblem(level.levelBonus, bounds)) return problem;
    if (auto problem = placementProblem(level.carPosition, "carPosition", bounds)) return problem;
    // This needs its own test, since the loop below would accept an empty list without looking at
    // anything. An empty route, in contrast, is allowed.
    if (level.cpPositions.empty()) return std::string("the level has no checkpoints");
    for (std::size_t i = 0; i < level.cpPositions.size(); ++i) {
        if (auto problem = placementProblem(level.cpPositions[i], "cpPositions[" + std::to_string(i) + "]", bounds))
            return problem;
    }
    return routeProblem(level.route, bounds);
}

}  // namespace game
