#pragma once

#include <memory>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The wheel (rim) models by rim index ("assets/VehicleTyreData.json"): one template each, shared
// by the showroom's wheel copies and the wheels fitted on the driving car.
class VehicleTyreData : public engine::Asset {
public:
    static constexpr int kWheelSlots = 8;

    std::vector<std::shared_ptr<engine::Template>> wheels;

    // The template of rim `index`; nullptr for an index the asset does not hold.
    std::shared_ptr<engine::Template> wheel(int index) const {
        if (index < 0 || index >= static_cast<int>(wheels.size())) return nullptr;
        return wheels[static_cast<std::size_t>(index)];
    }

    static void Register(engine::TypeRegistry& types);
};

}  // namespace game
