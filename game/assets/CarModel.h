#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "engine/render/RenderHandles.h"
#include "game/assets/CarGenerator.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class CarModelData;
class WheelModel;

// Builds a car from its parameter asset when it awakes: one child with a MeshRenderer per
// material, the interior with its steering wheel, the camera points and the four wheel sockets,
// all under stable names (below). Sockets and points the template already has are reused and
// moved into place, so a template can hang its wheels and cameras on them. The car object
// itself stands at the body's centre of mass, where the vehicle controller wants it; when it
// has a VehicleController (listed after this component), the wheel positions, wheel size and
// collider boxes of its tuning are set from the shape.
class CarModel : public engine::Component {
public:
    std::shared_ptr<CarModelData> model;  // "cars/CarNN.json"
    // A paint of this copy's own; left clear (alpha 0), the copy wears the model's shared paint,
    // which the garage sets. Traffic cars of one model differ by it.
    engine::Color paint{0.0f, 0.0f, 0.0f, 0.0f};

    static constexpr const char* kBody = "Body";
    static constexpr const char* kGlass = "Glass";
    static constexpr const char* kTrim = "Trim";
    static constexpr const char* kChrome = "Chrome";
    static constexpr const char* kHeadLights = "HeadLights";
    static constexpr const char* kBrakeLights = "BrakeLights";
    static constexpr const char* kSignalLeft = "SignalLeft";
    static constexpr const char* kSignalRight = "SignalRight";
    static constexpr const char* kInterior = "Interior";
    static constexpr const char* kSteeringWheel = "SteeringWheel";  // under Interior
    static constexpr const char* kRevNeedle = "RevNeedle";          // under Interior
    static constexpr const char* kSpeedNeedle = "SpeedNeedle";      // under Interior
    static constexpr const char* kInteriorCameraPoint = "InteriorCameraPoint";
    static constexpr const char* kBonnetCameraPoint = "BonnetCameraPoint";
    static constexpr std::array<const char*, 4> kWheelSockets{"WheelFL", "WheelFR", "WheelRL", "WheelRR"};

    // The paint: shared by every copy of this car (it belongs to the asset).
    std::shared_ptr<engine::Material> bodyMaterial() const;
    // This car's own brake lights; the game raises its emission while braking.
    std::shared_ptr<engine::Material> brakeLightMaterial() const { return brakeMaterial_; }

    engine::Object* part(const char* childName) const;
    engine::Object* interior() const { return part(kInterior); }
    engine::Object* steeringWheel() const;
    engine::Object* revNeedle() const;
    engine::Object* speedNeedle() const;
    engine::Object* interiorCameraPoint() const { return part(kInteriorCameraPoint); }
    engine::Object* bonnetCameraPoint() const { return part(kBonnetCameraPoint); }
    engine::Object* wheelSocket(int wheel) const;
    // The socket index (0 front left .. 3 rear right) of `socket`; -1 when it is none of them.
    int socketOf(const engine::Object& socket) const;
    // A wheel fitted after the car was built (a rim chosen in the garage): sized to this car's
    // wheels, and following the vehicle's wheel at `socket`. Rebuilt when it had been built.
    void FitWheel(WheelModel& wheel, int socket) const;
    // Only the size; rebuilt when the size changes. For a wheel that follows nothing.
    void SizeWheel(WheelModel& wheel) const;
    // Where the car's parts are, in the frame of the car object (centre of mass at the origin).
    const CarLayout& layout() const { return layout_; }
    bool built() const { return built_; }

    static void Register(engine::TypeRegistry& types);

protected:
    void awake() override;
    void onDestroy() override;

private:
    void build();
    engine::Object& childNamed(engine::Object& parent, const char* childName);
    void addMesh(engine::Object& holder, const engine::MeshData& data, std::shared_ptr<engine::Material> material);
    void fitWheels(const CarShape& shape);
    void tuneVehicle(const CarShape& shape);

    std::shared_ptr<CarModelData> data_;  // the model, or a stock car when it is missing
    std::shared_ptr<engine::Material> brakeMaterial_;
    std::vector<engine::MeshHandle> meshes_;
    CarLayout layout_;
    bool built_ = false;
};

}  // namespace game
