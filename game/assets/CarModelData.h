#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/render/Material.h"
#include "game/assets/CarGenerator.h"
#include "game/assets/CarShape.h"

namespace engine {
class TypeRegistry;
}

namespace game {

// One car's parameter file (content/cars/CarNN.json, type "CarModelData"), loaded once per run.
// Besides the shape it holds the materials every copy of the car shares: painting
// `bodyMaterial` in the garage paints the same car in the driving scene.
class CarModelData : public engine::Asset {
public:
    CarModelData();

    CarShape shape;  // as read; may be damaged
    std::shared_ptr<engine::Material> bodyMaterial;
    std::shared_ptr<engine::Material> glassMaterial;
    std::shared_ptr<engine::Material> trimMaterial;
    std::shared_ptr<engine::Material> chromeMaterial;
    std::shared_ptr<engine::Material> headLightMaterial;
    std::shared_ptr<engine::Material> signalMaterial;
    std::shared_ptr<engine::Material> interiorMaterial;

    // The shape with damaged values replaced, and what was replaced. Worked out on first use.
    const CarShape& safeShape();
    const std::vector<std::string>& problems();
    bool problemsLogged = false;  // so that seventeen copies of a car warn once
    // Generated once and shared by every copy of the car.
    const CarMeshes& meshes();
    const CarLayout& layout();

    static void Register(engine::TypeRegistry& types);

private:
    void prepare();
    bool prepared_ = false;
    CarShape safe_;
    std::vector<std::string> problems_;
    std::shared_ptr<CarMeshes> meshes_;
    CarLayout layout_;
};

}  // namespace game
