/*
 * Turns a car's parameter asset into scene objects when the component awakes. build() picks the
 * asset, shifts its layout down by the centre-of-mass height, creates the named part objects with
 * their meshes, then sizes the wheels and tunes the vehicle controller. The order matters, since
 * the last two steps read the sockets and the layout_ made before them. Parts are looked up by
 * child name each time instead of being cached. Mesh handles made on the way are collected in
 * meshes_ and released in onDestroy().
 */
#include "game/assets/CarModel.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "game/assets/CarModelData.h"
#include "game/assets/WheelModel.h"

namespace game {

namespace {
// How far the springs of one axle settle under the car's weight. The stiffness is per wheel
// and per kilogram of the car, and the centre of mass (the car object's origin) splits the
// weight between the axles by their distances from it.
float settledCompressionM(const engine::CarTuning& tuning, float axleZ, float otherAxleZ) {
    // The 0.1 m floor keeps the division below finite when both axles sit at the same z.
    const float span = std::max(std::abs(axleZ - otherAxleZ), 0.1f);
    // The axle nearer the centre of mass carries more, so the other axle's distance is the
    // numerator. With axles at z = 1.2 and -1.8, the first gets 1.8 / 3.0 = 0.6 and the second
    // 0.4.
    const float share = std::clamp(std::abs(otherAxleZ) / span, 0.2f, 0.8f);
    // Stiffness is per kilogram, so the mass cancels out, and the 2 splits the axle's load over
    // its two wheels. A share of 0.6 at stiffness 40 gives 9.81 * 0.6 / 80, about 0.074 m.
    const float compression = 9.81f * share / (2.0f * std::max(tuning.suspensionStiffness, 1.0f));
    // However soft the spring, a fifth of its rest length stays uncompressed.
    return std::min(compression, tuning.suspensionRestLengthMeters * 0.8f);
}
}  // namespace

std::shared_ptr<engine::Material> CarModel::bodyMaterial() const {
    // Null until build() has chosen data_. A copy with its own paint wears a clone, but this still
    // returns the shared material.
    return data_ ? data_->bodyMaterial : nullptr;
}

engine::Object* CarModel::part(const char* childName) const { return object().child(childName); }

engine::Object* CarModel::steeringWheel() const {
    engine::Object* cabin = interior();
    return cabin ? cabin->child(kSteeringWheel) : nullptr;
}

engine::Object* CarModel::revNeedle() const {
    engine::Object* cabin = interior();
    return cabin ? cabin->child(kRevNeedle) : nullptr;
}

engine::Object* CarModel::speedNeedle() const {
    engine::Object* cabin = interior();
    return cabin ? cabin->child(kSpeedNeedle) : nullptr;
}

engine::Object* CarModel::wheelSocket(int wheel) const {
    // An index outside 0..3 gives null instead of reading past the array.
    if (wheel < 0 || wheel >= int(kWheelSockets.size())) return nullptr;
    return part(kWheelSockets[std::size_t(wheel)]);
}

void CarModel::awake() { build(); }

engine::Object& CarModel::childNamed(engine::Object& parent, const char* childName) {
    // A reused object keeps its children, so wheels the template hung on a socket survive the
    // build.
    if (engine::Object* existing = parent.child(childName)) return *existing;
    return runtime().createObject(childName, &parent);
}

void CarModel::addMesh(engine::Object& holder, const engine::MeshData& data, std::shared_ptr<engine::Material> material) {
    // An empty part gets no renderer here, but its holder already exists, so lookups by name still
    // find it.
    if (data.empty()) return;
    auto* renderer = holder.getComponent<engine::MeshRenderer>();
    if (!renderer) renderer = &holder.addComponent<engine::MeshRenderer>();
    // Without a render system the renderer still gets its material, just no mesh.
    if (auto* system = runtime().service<engine::RenderSystem>()) {
        renderer->mesh = system->renderer().createMesh(data);
        if (renderer->mesh) meshes_.push_back(renderer->mesh);
    }
    renderer->material = std::move(material);
}

void CarModel::build() {
    data_ = model;
    if (!data_) {
        runtime().log().warning("CarModel on " + name() + ": no car model is set; a stock car is built");
        // This stock data belongs to this copy alone; model itself stays null.
        data_ = std::make_shared<CarModelData>();
    }
    if (!data_->problemsLogged) {
        // The flag sits on the shared asset, so the first copy to build logs on behalf of the
        // others.
        data_->problemsLogged = true;
        const std::string file = data_->path.empty() ? name() : data_->path;
        for (const std::string& problem : data_->problems())
            runtime().log().warning(file + ": " + problem + "; the stock value is used");
    }
    const CarShape& shape = data_->safeShape();
    const CarMeshes& meshes = data_->meshes();
    const CarLayout& ground = data_->layout();
    // Generated heights count from the ground, while the car object sits at the centre of mass.
    // With that at 0.5 m, a wheel centre at y = 0.3 ends up at -0.2.
    const glm::vec3 lift{0.0f, -ground.centreOfMassHeightM, 0.0f};

    // A copy, so that the shifts below leave the asset's shared layout alone.
    layout_ = ground;
    for (glm::vec3& p : layout_.wheelCentresM) p += lift;
    layout_.interiorCameraM += lift;
    layout_.bonnetCameraM += lift;
    layout_.steeringWheelM += lift;
    layout_.revNeedleM += lift;
    layout_.speedNeedleM += lift;
    layout_.bodyCentreM += lift;
    layout_.cabinCentreM += lift;

    // Made per car, since raising the emission of a shared material would light the brakes of
    // other copies too.
    brakeMaterial_ = std::make_shared<engine::Material>(engine::Material{.colour = glm::vec4(1.0f), .emission = 0.0f});
    std::shared_ptr<engine::Material> body = data_->bodyMaterial;
    if (paint.a > 0.0f && body) {
        // Cloned before recolouring; writing to the shared material would repaint other cars of
        // this model.
        body = std::make_shared<engine::Material>(*body);
        body->colour = {paint.r, paint.g, paint.b, 1.0f};
    }
    engine::Object& self = object();
    const std::pair<const char*, std::pair<const engine::MeshData*, std::shared_ptr<engine::Material>>> parts[] = {
        {kBody, {&meshes.body, body}},
        {kGlass, {&meshes.glass, data_->glassMaterial}},
        {kTrim, {&meshes.trim, data_->trimMaterial}},
        {kChrome, {&meshes.chrome, data_->chromeMaterial}},
        {kHeadLights, {&meshes.headLights, data_->headLightMaterial}},
        {kBrakeLights, {&meshes.brakeLights, brakeMaterial_}},
        {kSignalLeft, {&meshes.signalLeft, data_->signalMaterial}},
        {kSignalRight, {&meshes.signalRight, data_->signalMaterial}},
        {kInterior, {&meshes.interior, data_->interiorMaterial}},
    };
    for (const auto& [partName, mesh] : parts) {
        engine::Object& holder = childNamed(self, partName);
        holder.transform().localPosition = lift;
        addMesh(holder, *mesh.first, mesh.second);
    }
    // Indicators start dark; the driving controls switch them.
    part(kSignalLeft)->setActive(false);
    part(kSignalRight)->setActive(false);

    // Interior already carries the lift, so its children take the unshifted positions from ground.
    // Using layout_ here would lower them twice.
    engine::Object& wheel = childNamed(*interior(), kSteeringWheel);
    wheel.transform().localPosition = ground.steeringWheelM;
    wheel.transform().localRotation = engine::Transform::fromEulerDegrees({ground.steeringWheelTiltDegrees, 0.0f, 0.0f});
    addMesh(wheel, meshes.steeringWheel, data_->trimMaterial);
    // The needles rest on zero until the car's sound component moves them.
    for (auto [needleName, pivot] : {std::pair{kRevNeedle, ground.revNeedleM}, std::pair{kSpeedNeedle, ground.speedNeedleM}}) {
        engine::Object& needle = childNamed(*interior(), needleName);
        needle.transform().localPosition = pivot;
        needle.transform().localRotation = engine::Transform::fromEulerDegrees({ground.needleTiltDegrees, 180.0f, 0.0f});
        addMesh(needle, meshes.needle, data_->interiorMaterial);
    }

    // These points hang directly on the car object, so they need the shifted layout_.
    childNamed(self, kInteriorCameraPoint).transform().localPosition = layout_.interiorCameraM;
    childNamed(self, kBonnetCameraPoint).transform().localPosition = layout_.bonnetCameraM;
    for (std::size_t i = 0; i < kWheelSockets.size(); ++i)
        childNamed(self, kWheelSockets[i]).transform().localPosition = layout_.wheelCentresM[i];

    // Both calls come last: fitWheels() needs all four sockets to exist, and tuneVehicle() reads
    // the shifted wheel centres.
    fitWheels(shape);
    tuneVehicle(shape);
    built_ = true;
}

void CarModel::fitWheels(const CarShape&) {
    for (std::size_t i = 0; i < kWheelSockets.size(); ++i) {
        engine::Object* socket = wheelSocket(int(i));
        for (WheelModel* wheel : socket->getComponentsInChildren<WheelModel>(true)) {
            // Even indices, 0 and 2, are the left sockets. The side is set before FitWheel(),
            // which may rebuild the wheel.
            wheel->wheelRotation = (i % 2 == 0) ? WheelModel::WheelRotation::Left : WheelModel::WheelRotation::Right;
            // A wheel that already built (it woke first) is rebuilt at the car's size.
            FitWheel(*wheel, int(i));
        }
    }
}

int CarModel::socketOf(const engine::Object& socket) const {
    for (int i = 0; i < int(kWheelSockets.size()); ++i) {
        if (wheelSocket(i) == &socket) return i;
    }
    return -1;
}

void CarModel::FitWheel(WheelModel& wheel, int socket) const {
    wheel.wheelIndex = socket;
    // Before build() has run there is no data_, and the wheel keeps its own size.
    const float radius = data_ ? data_->safeShape().wheelRadiusM : wheel.radiusM;
    const float width = data_ ? data_->safeShape().wheelWidthM : wheel.widthM;
    wheel.radiusM = radius;
    wheel.widthM = width;
    if (wheel.built()) wheel.Rebuild();
}

void CarModel::SizeWheel(WheelModel& wheel) const {
    if (!data_) return;
    const CarShape& shape = data_->safeShape();
    // Exact comparison works because a wheel sized earlier holds these same values, copied
    // unchanged.
    if (wheel.radiusM == shape.wheelRadiusM && wheel.widthM == shape.wheelWidthM) return;
    wheel.radiusM = shape.wheelRadiusM;
    wheel.widthM = shape.wheelWidthM;
    if (wheel.built()) wheel.Rebuild();
}

void CarModel::tuneVehicle(const CarShape& shape) {
    auto* controller = object().getComponent<engine::VehicleController>();
    if (!controller) return;
    engine::CarTuning& tuning = controller->tuning;
    tuning.wheelRadiusMeters = shape.wheelRadiusM;
    // Sockets 0 and 1 are the front pair and 2 and 3 the rear, so one wheel of each pair gives the
    // axle's z.
    const float frontZ = layout_.wheelCentresM[0].z, rearZ = layout_.wheelCentresM[2].z;
    for (std::size_t i = 0; i < 4; ++i) {
        const bool front = i < 2;
        // The mount sits above the wheel centre by the length of the loaded spring, so the settled
        // wheels come to rest at their sockets. A rest length of 0.30 m less 0.074 m of
        // compression raises it by 0.226 m.
        const float raise = tuning.suspensionRestLengthMeters -
                            settledCompressionM(tuning, front ? frontZ : rearZ, front ? rearZ : frontZ);
        tuning.wheelPositions[i] = layout_.wheelCentresM[i] + glm::vec3(0, raise, 0);
    }
    tuning.bodyHalfExtents = layout_.bodyHalfExtentsM;
    tuning.bodyCentre = layout_.bodyCentreM;
    tuning.cabinHalfExtents = layout_.cabinHalfExtentsM;
    tuning.cabinCentre = layout_.cabinCentreM;
    // A vehicle that already exists has to be handed the new tuning; otherwise the values just
    // wait in the controller.
    if (controller->vehicle()) controller->vehicle()->setTuning(tuning);
}

void CarModel::onDestroy() {
    if (auto* system = runtime().service<engine::RenderSystem>()) {
        for (engine::MeshHandle mesh : meshes_) system->renderer().destroyMesh(mesh);
    }
    meshes_.clear();
}

void CarModel::Register(engine::TypeRegistry& types) {
    types.component<CarModel>("CarModel").field("model", &CarModel::model).field("paint", &CarModel::paint);
}

}  // namespace game
