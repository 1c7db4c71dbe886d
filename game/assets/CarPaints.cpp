/*
 * Looks up paints by index and registers the colour and name lists as asset fields.
 */
#include "game/assets/CarPaints.h"

#include "engine/core/TypeRegistry.h"

namespace game {

engine::Color CarPaints::color(int index) const {
    // Negative indices must be caught before the cast to an unsigned type.
    if (index < 0 || index >= int(colors.size())) return engine::Color{};
    return colors[std::size_t(index)];
}

void CarPaints::Register(engine::TypeRegistry& types) {
    types.asset<CarPaints>("CarPaints").field("colors", &CarPaints::colors).field("names", &CarPaints::names);
}

}  // namespace game
