/*
 * Fills a rim description from named properties and gives out a checked copy of it. The setters
 * write to rim, while safeRim and problems work from a result prepared on first use.
 */
#include "game/assets/RimModelData.h"

#include "engine/core/TypeRegistry.h"

namespace game {

// sanitizeRim runs once per asset, so changes made to rim after the first call do not reach the
// returned copy.
const RimShape& RimModelData::safeRim() {
    if (!prepared_) {
        prepared_ = true;
        safe_ = sanitizeRim(rim, problems_);
    }
    return safe_;
}

const std::vector<std::string>& RimModelData::problems() {
    // Makes sure the check has run; otherwise the list would still be empty.
    safeRim();
    return problems_;
}

std::string rimPath(int rimIndex) { return "cars/Rim" + std::to_string(rimIndex) + ".json"; }

void RimModelData::Register(engine::TypeRegistry& types) {
    auto builder = types.asset<RimModelData>("RimModelData");
    // M is deduced from the member pointer. The accessors capture that pointer by value because
    // they may be called after this function returns.
    auto field = [&builder]<class M>(const char* name, M RimShape::*member) {
        builder.property<M>(
            name, [member](const RimModelData& d) { return d.rim.*member; },
            [member](RimModelData& d, const M& value) { d.rim.*member = value; });
    };
    field("name", &RimShape::name);
    field("spokes", &RimShape::spokes);
    // Exposed as a plain int, so the enum needs its own pair of casts instead of the field helper.
    builder.property<int>(
        "style", [](const RimModelData& d) { return int(d.rim.style); },
        [](RimModelData& d, const int& value) { d.rim.style = SpokeStyle(value); });
    field("rimShare", &RimShape::rimShare);
    field("dishM", &RimShape::dishM);
    field("spokeWidthShare", &RimShape::spokeWidthShare);
    field("colour", &RimShape::colour);
    field("hubColour", &RimShape::hubColour);
}

}  // namespace game
