/*
 * Registers the catalogue's fields and converts its two record types between asset JSON and
 * memory. Slots pass through CarDataSlots' own text form, so the asset file and the stored records
 * share one parser. Features are read member by member, and their paint is looked up from a model
 * path; writing puts that path back, so the material itself is not serialised.
 */
#include "game/garage/CarData.h"

#include "engine/core/TypeRegistry.h"
#include "game/assets/CarModelData.h"

namespace game {

void CarData::Register(engine::TypeRegistry& types) {
    types.asset<CarData>("CarData")
        .field("carDataSlots", &CarData::carDataSlots)
        .field("carFeatures", &CarData::carFeatures)
        .field("rimPrices", &CarData::rimPrices)
        .field("colorPrice", &CarData::colorPrice);
}

}  // namespace game

namespace engine {

FieldError FieldCodec<game::CarDataSlots>::read(const Json& j, game::CarDataSlots& out, ReadContext&) {
    if (!j.is_object()) return "expected a car slot object";
    auto slots = game::CarDataSlots::fromJson(j.dump());
    if (!slots) return slots.error();
    out = std::move(*slots);
    return std::nullopt;
}

Json FieldCodec<game::CarDataSlots>::write(const game::CarDataSlots& slots) { return Json::parse(slots.toJson()); }

FieldError FieldCodec<game::CarFeature>::read(const Json& j, game::CarFeature& out, ReadContext& ctx) {
    if (!j.is_object()) return "expected a car feature object";
    game::CarFeature feature;
    auto member = [&](const char* name, auto& field) -> FieldError {
        auto it = j.find(name);
        // An absent member is not an error: the field keeps its CarFeature default.
        if (it == j.end()) return std::nullopt;
        using Field = std::remove_reference_t<decltype(field)>;
        if (auto e = FieldCodec<Field>::read(*it, field, ctx)) return std::string(name) + ": " + *e;
        return std::nullopt;
    };
    // The braced list runs all six reads, left to right, before the loop looks at a result. The
    // error returned is therefore the first in this order, even when later members failed too.
    for (FieldError e : {member("name", feature.name), member("carPrice", feature.carPrice),
                         member("carMaterial", feature.carMaterialModel), member("engine", feature.engine),
                         member("brake", feature.brake), member("handling", feature.handling)}) {
        if (e) return e;
    }
    if (!feature.carMaterialModel.empty()) {
        std::shared_ptr<game::CarModelData> model;
        if (auto e = FieldCodec<std::shared_ptr<game::CarModelData>>::read(feature.carMaterialModel, model, ctx))
            return "carMaterial: " + *e;
        // An empty path, or a read that yields no model, leaves the paint null, so users of
        // carMaterial must allow for that.
        if (model) feature.carMaterial = model->bodyMaterial;
    }
    // Assigned last, so a failed read leaves the caller's feature untouched.
    out = std::move(feature);
    return std::nullopt;
}

Json FieldCodec<game::CarFeature>::write(const game::CarFeature& f) {
    return Json{{"name", f.name},     {"carPrice", f.carPrice}, {"carMaterial", f.carMaterialModel},
                {"engine", f.engine}, {"brake", f.brake},       {"handling", f.handling}};
}

}  // namespace engine
