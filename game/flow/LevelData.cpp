/*
 * Converts career levels between JSON and the records the game plays from, and registers the
 * asset's two lists. The codecs nest: a level reads its cars and places through theirs, and a car
 * reads its place the same way. Each read stops at the first member that fails, and readMember
 * puts the member's name in front of the error on its way out. A finishPos that is not an object
 * thus gives "finishPos: expected ..." for the level.
 */
#include "game/flow/LevelData.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void LevelData::Register(engine::TypeRegistry& types) {
    types.asset<LevelData>("LevelData").field("levels", &LevelData::levels).field("levelCars", &LevelData::levelCars);
}

}  // namespace game

namespace engine {

using game::detail::readMember;

FieldError FieldCodec<game::Placement>::read(const Json& j, game::Placement& out, ReadContext& ctx) {
    // An empty object passes: both members are then absent and keep what out already held.
    if (!j.is_object()) return "expected {\"position\", \"rotation\"}";
    if (auto e = readMember(j, "position", out.position, ctx)) return e;
    return readMember(j, "rotation", out.rotation, ctx);
}

Json FieldCodec<game::Placement>::write(const game::Placement& p) {
    return {{"position", FieldCodec<glm::vec3>::write(p.position)},
            {"rotation", FieldCodec<glm::quat>::write(p.rotation)}};
}

FieldError FieldCodec<game::LevelCar>::read(const Json& j, game::LevelCar& out, ReadContext& ctx) {
    if (!j.is_object()) return "expected a level car record";
    if (auto e = readMember(j, "levelCarIndex", out.levelCarIndex, ctx)) return e;
    return readMember(j, "pos", out.pos, ctx);
}

Json FieldCodec<game::LevelCar>::write(const game::LevelCar& c) {
    return {{"levelCarIndex", c.levelCarIndex}, {"pos", FieldCodec<game::Placement>::write(c.pos)}};
}

namespace {
FieldError readLevel(const Json& j, game::Levels& out, ReadContext& ctx) {
    if (!j.is_object()) return "expected a level record";
    if (auto e = readMember(j, "levelName", out.levelName, ctx)) return e;
    if (auto e = readMember(j, "levelBonus", out.levelBonus, ctx)) return e;
    if (auto e = readMember(j, "carPosition", out.carPosition, ctx)) return e;
    if (auto e = readMember(j, "finishPos", out.finishPos, ctx)) return e;
    if (auto e = readMember(j, "levelPrefab", out.levelPrefab, ctx)) return e;
    if (auto e = readMember(j, "levelCars", out.levelCars, ctx)) return e;
    return readMember(j, "route", out.route, ctx);
}
}  // namespace

FieldError FieldCodec<game::Levels>::read(const Json& j, game::Levels& out, ReadContext& ctx) {
    // A level read only in part is remembered as damaged, so it is refused rather than played
    // with the defaults of what could not be read.
    FieldError error = readLevel(j, out, ctx);
    // Members read before the failing one keep their new values and later ones stay as they were:
    // a bad finishPos leaves carPosition loaded but route untouched. CareerLevelProblem tests this
    // text first.
    if (error) out.damage = *error;
    return error;
}

// The keys must match those in readLevel, because a misspelt one would count as absent on loading
// and give no error. damage is left out, since it describes a read and not the level.
Json FieldCodec<game::Levels>::write(const game::Levels& l) {
    return {{"levelName", l.levelName},
            {"levelBonus", l.levelBonus},
            {"carPosition", FieldCodec<game::Placement>::write(l.carPosition)},
            {"finishPos", FieldCodec<game::Placement>::write(l.finishPos)},
            {"levelPrefab", FieldCodec<std::shared_ptr<Template>>::write(l.levelPrefab)},
            {"levelCars", FieldCodec<std::vector<game::LevelCar>>::write(l.levelCars)},
            {"route", FieldCodec<std::vector<glm::vec3>>::write(l.route)}};
}

}  // namespace engine
