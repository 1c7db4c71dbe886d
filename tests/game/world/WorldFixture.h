#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/world/WorldAsset.h"

namespace worldtest {

// A runtime with physics, a renderer that draws nothing and the world types: what the
// driving scene gives a world.
struct WorldRuntime {
    explicit WorldRuntime(bool withRenderer = true);
    ~WorldRuntime();

    std::shared_ptr<game::WorldAsset> load(const std::string& path);
    // Builds the world under a new object, as a copy of its template would.
    engine::Object& build(std::shared_ptr<game::WorldAsset> world);

    engine::Log log;
    std::vector<std::string> warnings;
    engine::NullRenderer renderer;
    std::unique_ptr<engine::Runtime> runtime;
    engine::PhysicsSystem* physics = nullptr;
};

// The lane network file of a world, read as plain JSON.
nlohmann::json readLanes(const game::WorldAsset& world);

inline const std::vector<std::string> kWorlds{"downtown", "suburb", "port", "drift", "free"};
inline const std::vector<std::string> kTrafficWorlds{"downtown", "suburb", "port", "free"};

}  // namespace worldtest
