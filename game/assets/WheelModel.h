#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/RenderHandles.h"

namespace engine {
class TypeRegistry;
class Vehicle;
class VehicleController;
}

namespace game {

// A wheel (tyre and rim) under a car's wheel socket. It builds its mesh for the rim index it
// is given, in a child object "Tyre", and rebuilds it when the rim changes. On a driving car
// (a VehicleController on the root) the tyre follows its wheel's suspension, steering and spin.
class WheelModel : public engine::Component {
public:
    enum class WheelRotation { Left = 0, Right = 1 };

    int rimIndex = 0;        // 0..7: content/cars/Rim<index>.json
    WheelRotation wheelRotation = WheelRotation::Right;  // Left turns the rim's face outwards on the left
    float radiusM = 0.31f;   // set by the car from its shape
    float widthM = 0.2f;
    int wheelIndex = -1;     // the vehicle's wheel it follows: 0 front left .. 3 rear right; -1 none

    // Fits rim `index`; an index outside 0..7 is refused with a warning and the rim stays.
    void SetRim(int index);
    // Rebuilds after radiusM, widthM or the side changed.
    void Rebuild();

    bool built() const { return builtRim_ >= 0; }
    engine::MeshHandle mesh() const { return mesh_; }
    engine::Object* tyre() const { return tyre_.get(); }
    std::shared_ptr<engine::Material> material() const { return material_; }

    static void Register(engine::TypeRegistry& types);

protected:
    void awake() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    // The wheel's place after a step: its centre in the car's space and its steer angle.
    struct StepPlace {
        glm::vec3 offsetM{0.0f};
        float steerRadians = 0.0f;
    };
    const engine::Vehicle* followedVehicle();
    StepPlace stepPlace(const engine::Vehicle& vehicle) const;
    void build();
    void release();

    // The car root's controller as last looked up (none on a parked or traffic car), asked of
    // the root again only once the wheel is under another root, the root gained a component
    // or the controller went: every wheel asks each step and each frame.
    struct Followed {
        engine::Handle<engine::Object> root;
        std::uint32_t componentsAttached = 0;
        engine::Handle<engine::VehicleController> controller;
        bool found = false;
    };
    Followed followed_;
    engine::MeshHandle mesh_;
    engine::MeshHandle farMesh_;  // its look from afar (generateFarWheel)
    engine::Handle<engine::Object> tyre_;
    std::shared_ptr<engine::Material> material_ = std::make_shared<engine::Material>();
    int builtRim_ = -1;
    StepPlace previous_;
    bool hasPrevious_ = false;
    float spinRadians_ = 0.0f;
};

}  // namespace game
