#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/render/Material.h"
#include "game/assets/RimShape.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// One rim model (content/cars/RimN.json, type "RimModelData"), shared by every car.
class RimModelData : public engine::Asset {
public:
    RimShape rim;  // as read; may be damaged

    const RimShape& safeRim();
    const std::vector<std::string>& problems();
    bool problemsLogged = false;  // so that every wheel fitted with it does not warn again

    static void Register(engine::TypeRegistry& types);

private:
    bool prepared_ = false;
    RimShape safe_;
    std::vector<std::string> problems_;
};

// The showroom's eight rim slots: rim index i is content/cars/Rim<i>.json.
inline constexpr int kRimCount = 8;
std::string rimPath(int rimIndex);

}  // namespace game
