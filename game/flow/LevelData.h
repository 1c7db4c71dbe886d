#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Asset.h"
#include "engine/core/FieldCodec.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// Where something starts in a level: a world position and a rotation, written in level files
// as {"position": [x, y, z], "rotation": [x, y, z]} (Euler degrees).
struct Placement {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// A parked or standing car of a career level: which of LevelData::levelCars, and where.
struct LevelCar {
    std::int32_t levelCarIndex = 0;
    Placement pos;
};

// One career level.
struct Levels {
    std::string levelName;  // an editor label, never read while playing
    std::int32_t levelBonus = 100;
    Placement carPosition;
    Placement finishPos;
    std::shared_ptr<engine::Template> levelPrefab;  // the level's sensors, signs and lights
    std::vector<LevelCar> levelCars;
    // The way a good driver takes from the start to the bay, as road points in driving order
    // (y is ignored). Nothing in the rules reads it; the autopilot and the content checker do.
    std::vector<glm::vec3> route;
    // Why the level's data could not be read in full; empty when it could. Such a level is
    // never played.
    std::string damage;
};

// The career levels ("assets/LevelData.json"); level n (from 1) is levels[n - 1].
class LevelData : public engine::Asset {
public:
    std::vector<Levels> levels;
    std::vector<std::shared_ptr<engine::Template>> levelCars;  // indexed by LevelCar::levelCarIndex

    static void Register(engine::TypeRegistry& types);
};

namespace detail {
// Reads one member of a record when it is present; an absent member keeps its default.
template <class M>
engine::FieldError readMember(const engine::Json& j, const char* name, M& out, engine::ReadContext& ctx) {
    auto it = j.find(name);
    if (it == j.end()) return std::nullopt;
    if (auto e = engine::FieldCodec<M>::read(*it, out, ctx)) return std::string(name) + ": " + *e;
    return std::nullopt;
}
}  // namespace detail

}  // namespace game

namespace engine {

template <>
struct FieldCodec<game::Placement> {
    static FieldError read(const Json& j, game::Placement& out, ReadContext& ctx);
    static Json write(const game::Placement& p);
};

template <>
struct FieldCodec<game::LevelCar> {
    static FieldError read(const Json& j, game::LevelCar& out, ReadContext& ctx);
    static Json write(const game::LevelCar& c);
};

template <>
struct FieldCodec<game::Levels> {
    static FieldError read(const Json& j, game::Levels& out, ReadContext& ctx);
    static Json write(const game::Levels& l);
};

}  // namespace engine
