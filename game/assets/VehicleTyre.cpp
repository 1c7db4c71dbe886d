#include "game/assets/VehicleTyre.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/assets/CarModel.h"
#include "game/assets/VehicleTyreData.h"
#include "game/assets/WheelModel.h"
#include "game/shared/PersistentData.h"

namespace game {

namespace {
engine::Object& rootOf(engine::Object& object) {
    engine::Object* o = &object;
    while (o->parent()) o = o->parent();
    return *o;
}
}  // namespace

void VehicleTyre::Register(engine::TypeRegistry& types) {
    types.component<VehicleTyre>("VehicleTyre")
        .field("wheelRotation", &VehicleTyre::wheelRotation)
        .field("vehicleTyre", &VehicleTyre::vehicleTyre)
        .field("wheelRot", &VehicleTyre::wheelRot)
        .field("wheelIndex", &VehicleTyre::wheelIndex);
}

WheelModel* VehicleTyre::fitted() const {
    engine::Object* copy = copy_.get();
    return copy ? copy->getComponentInChildren<WheelModel>(true) : nullptr;
}

void VehicleTyre::awake() {
    const PersistentData* carried = PersistentData::instance.get();
    wheelIndex = carried ? carried->currentCarWheelIndex : 0;
    if (!vehicleTyre) {
        runtime().log().warning("VehicleTyre on " + name() + ": no wheel models; no wheel is fitted");
        return;
    }
    if (!vehicleTyre->wheel(wheelIndex)) {
        // A damaged record or an older catalogue: the stock rim rather than a car on no wheels.
        runtime().log().warning("VehicleTyre on " + name() + ": rim " + std::to_string(wheelIndex) +
                                " is not among the wheel models; rim 0 is fitted");
        wheelIndex = 0;
    }
    std::shared_ptr<engine::Template> source = vehicleTyre->wheel(wheelIndex);
    if (!source) return;
    engine::Object& car = rootOf(object());
    wheelRot = car.transform().eulerDegrees();
    // The copy stands square to the car on both sides: the wheel model turns its own tyre to
    // face outwards on the left, and keeps its spin the right way round while it does.
    engine::Object* copy = runtime().instantiate(*source, transform().position(),
                                                 engine::Transform::fromEulerDegrees(wheelRot), &object());
    if (!copy) return;
    copy->transform().localScale = transform().localScale;
    copy_ = engine::Handle<engine::Object>(copy);
    WheelModel* wheel = copy->getComponentInChildren<WheelModel>(true);
    if (!wheel) return;
    wheel->wheelRotation =
        wheelRotation == WheelRotation::Left ? WheelModel::WheelRotation::Left : WheelModel::WheelRotation::Right;
    CarModel* model = car.getComponent<CarModel>();
    const int socket = model ? model->socketOf(object()) : -1;
    if (socket >= 0) {
        model->FitWheel(*wheel, socket);
    } else {
        wheel->Rebuild();
    }
}

}  // namespace game
