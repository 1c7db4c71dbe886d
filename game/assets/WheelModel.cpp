/*
 * Builds a wheel's near and far meshes, hangs them on a child object and moves that child with the
 * vehicle. Waking, a rim change and Rebuild all go through build(), which loads the rim, generates
 * the meshes, frees the old ones and hands the new ones to the renderer. On a driving car
 * fixedUpdate keeps the wheel's place from before the step, and lateUpdate draws between that and
 * the newest one. The component owns both meshes and frees them on rebuild and on destruction.
 */
#include "game/assets/WheelModel.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "game/assets/RimModelData.h"
#include "game/assets/WheelGenerator.h"

namespace game {

namespace {
// Returns the object itself when it has no parent.
engine::Object* topmostOf(engine::Object& object) {
    engine::Object* o = &object;
    while (engine::Object* up = o->parent()) o = up;
    return o;
}
}  // namespace

void WheelModel::awake() { build(); }

void WheelModel::SetRim(int index) {
    if (index < 0 || index >= kRimCount) {
        runtime().log().warning("WheelModel on " + name() + ": rim " + std::to_string(index) +
                                " does not exist; rim " + std::to_string(rimIndex) + " stays");
        return;
    }
    rimIndex = index;
    // Choosing the rim already built costs nothing. A new size or side leaves the index as it was,
    // so those need Rebuild(), which builds regardless.
    if (builtRim_ != index) build();
}

void WheelModel::Rebuild() { build(); }

void WheelModel::build() {
    // rimIndex is a public, registered field, so it can hold a value SetRim never checked.
    if (rimIndex < 0 || rimIndex >= kRimCount) {
        runtime().log().warning("WheelModel on " + name() + ": rim " + std::to_string(rimIndex) +
                                " does not exist; rim 0 is fitted");
        rimIndex = 0;
    }
    // Stays at the defaults if loading fails, which is the plain rim of the warning below.
    RimShape rim;
    engine::Result<std::shared_ptr<engine::Asset>> loaded = runtime().assets().load(rimPath(rimIndex), typeid(RimModelData));
    auto data = loaded ? std::dynamic_pointer_cast<RimModelData>(loaded.value()) : nullptr;
    if (data) {
        rim = data->safeRim();
        // The flag lives on the asset, so wheels that are given the same asset object report its
        // problems once.
        if (!data->problemsLogged) {
            data->problemsLogged = true;
            for (const std::string& problem : data->problems())
                runtime().log().warning(data->path + ": " + problem + "; the stock value is used");
        }
    } else {
        runtime().log().warning("WheelModel on " + name() + ": " + loaded.error() + "; a plain rim is fitted");
    }
    // The limits themselves are refused too: a radius of 1.0 builds as 0.31. The field keeps its
    // value.
    const float radius = std::isfinite(radiusM) && radiusM > 0.1f && radiusM < 1.0f ? radiusM : 0.31f;
    const float width = std::isfinite(widthM) && widthM > 0.05f && widthM < 0.6f ? widthM : 0.2f;
    engine::MeshData meshData = generateWheel(rim, {.radiusM = radius, .widthM = width});

    // The child is made once and reused, so a rebuild swaps its meshes and keeps the object.
    if (!tyre_) {
        engine::Object& child = runtime().createObject("Tyre", &object());
        child.addComponent<engine::MeshRenderer>();
        tyre_ = engine::Handle<engine::Object>(&child);
    }
    engine::Object& child = *tyre_.get();
    // Needed for wheels that follow no vehicle; on a driving car lateUpdate overwrites it every
    // frame.
    child.transform().localRotation =
        wheelRotation == WheelRotation::Left ? glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)) : glm::quat(1, 0, 0, 0);
    // Must come before the handles are overwritten, or the old meshes could no longer be freed.
    // Without a render system the handles then stay empty.
    release();
    if (auto* system = runtime().service<engine::RenderSystem>()) {
        mesh_ = system->renderer().createMesh(meshData);
        farMesh_ = system->renderer().createMesh(generateFarWheel(rim, {.radiusM = radius, .widthM = width}));
    }
    auto* renderer = child.getComponent<engine::MeshRenderer>();
    renderer->mesh = mesh_;
    renderer->farMesh = farMesh_;
    renderer->farFromM = kFarWheelFromM;
    renderer->material = material_;
    builtRim_ = rimIndex;
}

void WheelModel::release() {
    if (auto* system = runtime().service<engine::RenderSystem>()) {
        for (engine::MeshHandle mesh : {mesh_, farMesh_})
            if (mesh) system->renderer().destroyMesh(mesh);
    }
    // Cleared so that a later release cannot destroy the same mesh twice.
    mesh_ = {};
    farMesh_ = {};
}

void WheelModel::onDestroy() { release(); }

const engine::Vehicle* WheelModel::followedVehicle() {
    // A non-null result also promises that tyre_ is set, which lateUpdate relies on.
    if (wheelIndex < 0 || wheelIndex >= engine::Vehicle::kWheelCount || !tyre_) return nullptr;
    engine::Object* root = topmostOf(object());
    engine::VehicleController* controller = followed_.controller.get();
    // `found` tells a controller that has gone from one that was never there. Without it a parked
    // car's wheels would search the root on every call.
    if (followed_.root.get() != root || followed_.componentsAttached != root->componentsAttached() ||
        (followed_.found && !controller)) {
        controller = root->getComponent<engine::VehicleController>();
        followed_ = {engine::Handle<engine::Object>(root), root->componentsAttached(),
                     engine::Handle<engine::VehicleController>(controller), controller != nullptr};
    }
    return controller ? controller->vehicle() : nullptr;
}

WheelModel::StepPlace WheelModel::stepPlace(const engine::Vehicle& vehicle) const {
    const engine::Transform& car = topmostOf(const_cast<engine::Object&>(object()))->transform();
    const engine::WheelState& state = vehicle.wheel(wheelIndex);
    // Wheels 0 and 1 are the front ones; the rear wheels do not steer.
    const float steer = wheelIndex < 2 ? glm::radians(vehicle.steerAngleDegrees()) : 0.0f;
    // Kept in the car's space, so lateUpdate can set the blended offset on the car wherever it is
    // then drawn.
    return {glm::inverse(car.rotation()) * (state.pose.position - car.position()), steer};
}

void WheelModel::fixedUpdate() {
    // Before the coming step the vehicle still holds the last one's wheels: where the blend
    // starts.
    if (const engine::Vehicle* vehicle = followedVehicle()) {
        previous_ = stepPlace(*vehicle);
        hasPrevious_ = true;
    }
}

void WheelModel::lateUpdate() {
    const engine::Vehicle* vehicle = followedVehicle();
    if (!vehicle) return;
    const engine::Time& time = runtime().time();
    // Suspension and steer change in steps and are drawn between the last two, as the car
    // that carries the wheel is; the spin is a per-frame visual that rolls on every frame.
    const StepPlace now = stepPlace(*vehicle);
    // Until a first step is stored both ends are the same, so the wheel does not slide in from a
    // zero offset.
    const StepPlace from = hasPrevious_ ? previous_ : now;
    const float blend = time.stepBlend;
    const glm::vec3 local = glm::mix(from.offsetM, now.offsetM, blend);
    const float steer = glm::mix(from.steerRadians, now.steerRadians, blend);
    const float spinRate = vehicle->wheel(wheelIndex).spinRadPerSecond;
    // A non-finite rate would spoil the stored angle for good. Wrapping keeps the angle small and
    // precise: 6.2 plus 40 rad/s over 1/60 s is 6.867, stored as 0.584.
    if (std::isfinite(spinRate)) spinRadians_ = std::fmod(spinRadians_ + spinRate * time.deltaTime, glm::two_pi<float>());
    const engine::Transform& car = topmostOf(object())->transform();
    engine::Transform& t = tyre_.get()->transform();
    t.setPosition(car.position() + car.rotation() * local);
    const glm::quat side = wheelRotation == WheelRotation::Left ? glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0))
                                                                 : glm::quat(1, 0, 0, 0);
    // Applied from right to left: face the side, roll about the axle, then steer. Rolling before
    // the side turn would make left wheels spin backwards, and steering before rolling would leave
    // the axle unsteered.
    t.localRotation = glm::angleAxis(steer, glm::vec3(0, 1, 0)) * glm::angleAxis(spinRadians_, glm::vec3(1, 0, 0)) * side;
}

void WheelModel::Register(engine::TypeRegistry& types) {
    types.component<WheelModel>("WheelModel")
        .field("rimIndex", &WheelModel::rimIndex)
        .field("wheelRotation", &WheelModel::wheelRotation)
        .field("radiusM", &WheelModel::radiusM)
        .field("widthM", &WheelModel::widthM)
        .field("wheelIndex", &WheelModel::wheelIndex);
}

}  // namespace game
