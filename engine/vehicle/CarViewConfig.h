#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Handle.h"

namespace engine {

class Object;

enum class CarViewKind {
    Point = 0,  // the camera sits on a point of the car and moves with it rigidly
    Chase = 1,  // a sprung camera behind and above the car
};

// One camera view of a car. In scene data: {"kind": "point", "point": "Car/DriverView",
// "offset": [0, 0, 0], "rotation": [0, 0, 0], "fov": 70} or {"kind": "chase", "distance": 6,
// "height": 2.2, "lookHeight": 1, "positionFrequency": 6, "yawFrequency": 4, "fov": 60}.
struct CarView {
    CarViewKind kind = CarViewKind::Chase;
    float fovDegrees = 60.0f;
    // Point views.
    Handle<Object> point;                // the car itself when empty
    glm::vec3 offset{0.0f};              // in the point's space
    glm::vec3 rotationDegrees{0.0f};     // turned further, in the point's space
    // Chase views.
    float distanceMeters = 6.0f;         // behind the car
    float heightMeters = 2.2f;           // above the car's origin
    float lookHeightMeters = 1.0f;       // the camera aims this far above the car's origin
    // How stiffly the camera follows, in 1/s (critically damped springs): higher is tighter.
    float positionFrequency = 6.0f;
    float yawFrequency = 4.0f;
};

// The camera views a car offers, in the order the camera steps through them.
class CarViewConfig : public Component {
public:
    std::vector<CarView> views;
};

template <>
struct FieldCodec<CarView> {
    static FieldError read(const Json& j, CarView& out, ReadContext& ctx);
    static Json write(const CarView& view);
};

}  // namespace engine
