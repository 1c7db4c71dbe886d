/*
 * Defines how checkpoint levels are loaded from and saved to JSON. Register() names the asset's
 * own fields, and the codec handles one level record: read() goes through readLevel() and notes a
 * failure in the record itself, while write() puts out the same seven keys. A key renamed in one
 * of the two must be renamed in the other, or saved levels stop loading.
 */
#include "game/flow/CheckpointData.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void CheckpointData::Register(engine::TypeRegistry& types) {
    types.asset<CheckpointData>("CheckpointData")
        .field("cpIconPrefab", &CheckpointData::cpIconPrefab)
        .field("cpLevels", &CheckpointData::cpLevels);
}

}  // namespace game

namespace engine {

using game::detail::readMember;

namespace {
FieldError readLevel(const Json& j, game::CheckpointLevels& out, ReadContext& ctx) {
    if (!j.is_object()) return "expected a checkpoint level record";
    // The first error ends the read. If carPosition is bad, the name, time and bonus are already
    // taken, while cpPositions, levelPrefab and route keep what they held before.
    if (auto e = readMember(j, "levelName", out.levelName, ctx)) return e;
    if (auto e = readMember(j, "levelTime", out.levelTime, ctx)) return e;
    if (auto e = readMember(j, "levelBonus", out.levelBonus, ctx)) return e;
    if (auto e = readMember(j, "carPosition", out.carPosition, ctx)) return e;
    if (auto e = readMember(j, "cpPositions", out.cpPositions, ctx)) return e;
    if (auto e = readMember(j, "levelPrefab", out.levelPrefab, ctx)) return e;
    return readMember(j, "route", out.route, ctx);
}
}  // namespace

FieldError FieldCodec<game::CheckpointLevels>::read(const Json& j, game::CheckpointLevels& out, ReadContext& ctx) {
    FieldError error = readLevel(j, out, ctx);
    // The error is returned and also kept with the level, so code that sees only the record can
    // tell. A successful read does not clear an older message.
    if (error) out.damage = *error;
    return error;
}

Json FieldCodec<game::CheckpointLevels>::write(const game::CheckpointLevels& l) {
    // `damage` is left out because it tells how a read went and is not level data.
    return {{"levelName", l.levelName},
            {"levelTime", l.levelTime},
            {"levelBonus", l.levelBonus},
            {"carPosition", FieldCodec<game::Placement>::write(l.carPosition)},
            {"cpPositions", FieldCodec<std::vector<game::Placement>>::write(l.cpPositions)},
            {"levelPrefab", FieldCodec<std::shared_ptr<Template>>::write(l.levelPrefab)},
            {"route", FieldCodec<std::vector<glm::vec3>>::write(l.route)}};
}

}  // namespace engine
