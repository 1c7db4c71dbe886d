#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/FieldCodec.h"
#include "engine/render/Material.h"
#include "game/garage/CarDataSlots.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// What the showroom shows of one car. The feature values are the authored ones; an upgrade
// raises what the bars show (Garage::FeatureValue), never the catalogue itself.
struct CarFeature {
    std::string name;
    std::int32_t carPrice = 0;
    // The car's paint: the body material of its model, so painting it in the garage paints the
    // car in the driving scene too. Written in the file as the model's path ("cars/Car00.json").
    std::shared_ptr<engine::Material> carMaterial;
    std::string carMaterialModel;
    float engine = 0.0f;
    float brake = 0.0f;
    float handling = 0.0f;
};

// The car catalogue (content/assets/CarData.json), loaded once per run. Its slots are also the
// live home of the car records while the menu scene runs: the garage's load replaces them with
// the stored records and every car write serialises them.
class CarData : public engine::Asset {
public:
    std::vector<CarDataSlots> carDataSlots;
    std::vector<CarFeature> carFeatures;
    std::vector<std::int32_t> rimPrices;
    std::int32_t colorPrice = 0;

    static void Register(engine::TypeRegistry& types);
};

}  // namespace game

namespace engine {

// A slot in the asset file has the stored record's members; missing ones keep their defaults.
template <>
struct FieldCodec<game::CarDataSlots> {
    static FieldError read(const Json& j, game::CarDataSlots& out, ReadContext& ctx);
    static Json write(const game::CarDataSlots& slots);
};

template <>
struct FieldCodec<game::CarFeature> {
    static FieldError read(const Json& j, game::CarFeature& out, ReadContext& ctx);
    static Json write(const game::CarFeature& feature);
};

}  // namespace engine
