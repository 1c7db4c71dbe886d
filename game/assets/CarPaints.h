#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// The eight paint colours of the showroom (content/cars/Paints.json, type "CarPaints"), by
// colour index.
class CarPaints : public engine::Asset {
public:
    std::vector<engine::Color> colors;
    std::vector<std::string> names;

    // The colour of index i; white for an index the file does not have.
    engine::Color color(int index) const;

    static void Register(engine::TypeRegistry& types);
};

inline constexpr int kPaintCount = 8;

}  // namespace game
