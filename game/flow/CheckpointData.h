#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/FieldCodec.h"
#include "game/flow/LevelData.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// One checkpoint level: the markers to pass in order against `levelTime`.
struct CheckpointLevels {
    std::string levelName;  // an editor label, never read while playing
    float levelTime = 60.0f;
    std::int32_t levelBonus = 100;
    Placement carPosition;
    std::vector<Placement> cpPositions;
    std::shared_ptr<engine::Template> levelPrefab;
    // The way a good driver takes through the checkpoints, as road points in driving order
    // (y is ignored); read by the autopilot and the content checker, never by the rules.
    std::vector<glm::vec3> route;
    // Why the level's data could not be read in full; empty when it could. Such a level is
    // never played.
    std::string damage;
};

// The checkpoint levels ("assets/CheckpointData.json"); level n (from 1) is cpLevels[n - 1].
class CheckpointData : public engine::Asset {
public:
    std::shared_ptr<engine::Template> cpIconPrefab;  // the marker moved from checkpoint to checkpoint
    std::vector<CheckpointLevels> cpLevels;

    static void Register(engine::TypeRegistry& types);
};

}  // namespace game

namespace engine {

template <>
struct FieldCodec<game::CheckpointLevels> {
    static FieldError read(const Json& j, game::CheckpointLevels& out, ReadContext& ctx);
    static Json write(const game::CheckpointLevels& l);
};

}  // namespace engine
