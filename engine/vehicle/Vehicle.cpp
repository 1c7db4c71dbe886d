#include "engine/vehicle/Vehicle.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/CollisionGroups.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/vehicle/WheelRaycaster.h"

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kDegToRad = kPi / 180.0f;

// Below this the car counts as standing: the hold may take over and slip angles mean nothing.
constexpr float kHoldSpeedMps = 0.2f;
constexpr float kSlipMinSpeedMps = 0.5f;
constexpr int kStepsBeforeSleep = 10;

float finiteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

bool isRear(int wheel) { return wheel >= 2; }

// Bullet runs the vehicle after the bodies have moved; this hands control back to the Vehicle
// right after Bullet's own update, while the wheel contacts are fresh.
class CarAction : public btRaycastVehicle {
public:
    CarAction(const btVehicleTuning& tuning, btRigidBody* chassis, btVehicleRaycaster* raycaster,
              std::function<void(float)> after)
        : btRaycastVehicle(tuning, chassis, raycaster), after_(std::move(after)) {}
    void updateAction(btCollisionWorld* world, btScalar step) override {
        btRaycastVehicle::updateAction(world, step);
        after_(step);
    }

private:
    std::function<void(float)> after_;
};

}  // namespace

struct Vehicle::Bullet {
    btRigidBody* chassis = nullptr;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<CarAction> action;
    Gearbox gearbox;
    glm::vec3 groundNormal{0.0f, 1.0f, 0.0f};
};

Vehicle::Vehicle(PhysicsWorld& world, const VehicleDef& def) : world_(world), tuning_(sanitizeTuning(def.tuning)) {
    BodyDef body;
    body.type = BodyType::Dynamic;
    body.massKg = tuning_.massKg;
    body.shape = ShapeDef::compound()
                     .addChild(ShapeDef::box(tuning_.bodyHalfExtents), Pose{tuning_.bodyCentre})
                     .addChild(ShapeDef::box(tuning_.cabinHalfExtents), Pose{tuning_.cabinCentre});
    body.pose = def.pose;
    body.friction = 0.5f;
    body.angularDamping = 0.05f;
    body.group = CollisionGroup::Car;
    body.mask = CollisionGroup::All;
    body.owner = def.owner;
    Result<BodyId> made = world_.createBody(body);
    if (!made) {
        // Only the pose can still be refused (the tuning is sanitised): start at the origin
        // rather than having no car at all.
        body.pose = Pose{};
        made = world_.createBody(body);
    }
    body_ = made ? made.value() : BodyId{};

    bullet_ = std::make_unique<Bullet>();
    bullet_->gearbox = Gearbox(tuning_.gearbox);
    Bullet& b = *bullet_;
    b.chassis = world_.bulletBody(body_);
    // Bullet would park the car after 2 s under 0.8 m/s and ignore the throttle after that;
    // it may sleep only when truly still, and any input wakes it.
    b.chassis->setSleepingThresholds(0.02f, 0.02f);
    b.raycaster = std::make_unique<WheelRaycaster>(world_.bulletWorld(), *b.chassis);
    btRaycastVehicle::btVehicleTuning vehicleTuning;
    b.action = std::make_unique<CarAction>(vehicleTuning, b.chassis, b.raycaster.get(),
                                           [this](float seconds) { afterStep(seconds); });
    b.action->setCoordinateSystem(0, 1, 2);
    const btVector3 down(0, -1, 0);
    const btVector3 axle(-1, 0, 0);  // Bullet rolls a wheel along up x axle: +Z
    for (int i = 0; i < kWheelCount; ++i) {
        b.action->addWheel(toBullet(tuning_.wheelPositions[static_cast<std::size_t>(i)]), down, axle,
                           tuning_.suspensionRestLengthMeters, tuning_.wheelRadiusMeters, vehicleTuning, i < 2);
    }
    applyWheelTuning();
    world_.bulletWorld().addAction(b.action.get());
    hookId_ = world_.addPreStepHook([this](float seconds) { beforeStep(seconds); });
    b.action->resetSuspension();
    for (int i = 0; i < kWheelCount; ++i) b.action->updateWheelTransform(i, false);
}

Vehicle::~Vehicle() {
    world_.removePreStepHook(hookId_);
    world_.bulletWorld().removeAction(bullet_->action.get());
    bullet_->action.reset();
    world_.destroyBody(body_);
}

void Vehicle::applyWheelTuning() {
    btRaycastVehicle& car = *bullet_->action;
    const float bias = tuning_.handlingBias;
    for (int i = 0; i < car.getNumWheels(); ++i) {
        btWheelInfo& w = car.getWheelInfo(i);
        w.m_chassisConnectionPointCS = toBullet(tuning_.wheelPositions[static_cast<std::size_t>(i)]);
        w.m_wheelsRadius = tuning_.wheelRadiusMeters;
        w.m_suspensionRestLength1 = tuning_.suspensionRestLengthMeters;
        w.m_suspensionStiffness = tuning_.suspensionStiffness;
        w.m_wheelsDampingCompression = tuning_.suspensionCompressionDamping;
        w.m_wheelsDampingRelaxation = tuning_.suspensionReboundDamping;
        w.m_maxSuspensionTravelCm = tuning_.maxSuspensionTravelMeters * 100.0f;
        w.m_maxSuspensionForce = tuning_.maxSuspensionForce;
        w.m_frictionSlip = tuning_.tyreGrip * bias;
        // Dividing by the square: the grip grows with the bias, and the lean must still fall.
        w.m_rollInfluence = tuning_.rollInfluence / (bias * bias);
    }
}

void Vehicle::setInputs(const VehicleInputs& inputs) {
    inputs_.steering = std::clamp(finiteOr(inputs.steering, 0.0f), -1.0f, 1.0f);
    inputs_.throttle = std::clamp(finiteOr(inputs.throttle, 0.0f), -1.0f, 1.0f);
    inputs_.brake = std::clamp(finiteOr(inputs.brake, 0.0f), 0.0f, 1.0f);
    inputs_.handbrake = std::clamp(finiteOr(inputs.handbrake, 0.0f), 0.0f, 1.0f);
}

void Vehicle::setTuning(const CarTuning& tuning) {
    const float mass = tuning_.massKg;  // the body was built with it; it does not change
    tuning_ = sanitizeTuning(tuning);
    tuning_.massKg = mass;
    applyWheelTuning();
}

float Vehicle::engineRpm() const { return bullet_->gearbox.engineRpm(); }
int Vehicle::gear() const { return bullet_->gearbox.gear(); }

Pose Vehicle::pose() const { return world_.pose(body_); }

void Vehicle::beforeStep(float seconds) {
    Bullet& b = *bullet_;
    btRigidBody& chassis = *b.chassis;
    btRaycastVehicle& car = *b.action;
    const VehicleInputs& in = inputs_;
    const float mass = tuning_.massKg;

    if (in.throttle != 0.0f || in.steering != steerDegrees_ / std::max(tuning_.maxSteerDegrees, 1e-3f))
        chassis.activate(true);

    const glm::vec3 n = b.groundNormal;
    const glm::vec3 v = toGlm(chassis.getLinearVelocity());
    const glm::vec3 vAlong = v - glm::dot(v, n) * n;
    const glm::vec3 gravity = world_.gravity();
    const glm::vec3 gAlong = gravity - glm::dot(gravity, n) * n;

    // The hold: Bullet's wheels let a braked car creep down a slope a few centimetres a second.
    // While braked and nearly still, take the sliding motion and the pull along the slope away
    // for the coming step, unless the slope is steeper than the tyres could hold anyway.
    const float grip = tuning_.tyreGrip * tuning_.handlingBias;
    const bool braked = in.brake > 0.0f || in.handbrake > 0.0f;
    const bool slopeHoldable = glm::length(gAlong) <= grip * std::fabs(glm::dot(gravity, n));
    holding_ = braked && in.throttle == 0.0f && wheelsInContact_ >= 3 && glm::length(vAlong) < kHoldSpeedMps &&
               slopeHoldable;
    heldSteps_ = holding_ ? heldSteps_ + 1 : 0;
    if (!holding_ && chassis.getActivationState() == ISLAND_SLEEPING) chassis.activate(true);
    // A held car never gets still enough for Bullet to park it (the suspension keeps it
    // bobbing a little), so park it here: a sleeping body costs nothing and cannot creep.
    if (heldSteps_ >= kStepsBeforeSleep && chassis.getActivationState() == ACTIVE_TAG)
        chassis.setActivationState(ISLAND_SLEEPING);
    if (holding_) {
        chassis.setLinearVelocity(toBullet(glm::dot(v, n) * n));
        const glm::vec3 w = toGlm(chassis.getAngularVelocity());
        chassis.setAngularVelocity(toBullet(w - glm::dot(w, n) * n));
        chassis.applyCentralForce(toBullet(-mass * gAlong));
    }

    // Forward direction on the ground, from the chassis' +Z axis.
    const btMatrix3x3& basis = chassis.getWorldTransform().getBasis();
    glm::vec3 forward = toGlm(basis.getColumn(2));
    forward = forward - glm::dot(forward, n) * n;
    if (glm::length(forward) > 1e-4f) forward = glm::normalize(forward);
    const float speed = glm::dot(vAlong, forward);

    // Drive force at the rear wheels, limited by the engine's power.
    float drive = 0.0f;
    if (in.handbrake <= 0.05f) {
        if (in.throttle > 0.0f) {
            drive = in.throttle * tuning_.maxDriveForce;
        } else if (in.throttle < 0.0f) {
            drive = in.throttle * tuning_.maxDriveForce * tuning_.reverseForceShare;
            if (speed < -tuning_.maxReverseSpeedMps) drive = 0.0f;
        }
        const float powerLimit = tuning_.powerCapWatts / std::max(std::fabs(speed), 1.0f);
        drive = std::clamp(drive, -powerLimit, powerLimit);
    }
    // The brake is an impulse limit per step in Bullet, not a force.
    const float frontBrake = in.brake * tuning_.maxBrakeForce * tuning_.frontBrakeShare * 0.5f * seconds;
    const float rearBrake = (in.brake * tuning_.maxBrakeForce * (1.0f - tuning_.frontBrakeShare) * 0.5f +
                             in.handbrake * tuning_.handbrakeForce * 0.5f) *
                            seconds;
    for (int i = 0; i < kWheelCount; ++i) {
        car.applyEngineForce(isRear(i) ? drive * 0.5f : 0.0f, i);
        car.setBrake(isRear(i) ? rearBrake : frontBrake, i);
    }

    // Steering: less lock at speed, turned at a finite rate.
    const float share = std::clamp(std::fabs(speed) / std::max(tuning_.highSteerSpeedMps, 1.0f), 0.0f, 1.0f);
    const float lock = tuning_.maxSteerDegrees * (1.0f - share * (1.0f - tuning_.highSpeedSteerShare));
    const float target = in.steering * lock;
    const float maxTurn = tuning_.steerSpeedDegreesPerSecond * seconds;
    steerDegrees_ += std::clamp(target - steerDegrees_, -maxTurn, maxTurn);
    // A positive angle about +Y turns +Z toward +X: to the right on these axes.
    car.setSteeringValue(steerDegrees_ * kDegToRad, 0);
    car.setSteeringValue(steerDegrees_ * kDegToRad, 1);

    // Air drag and rolling resistance: Bullet's wheels have neither, so without them the car
    // never reaches a top speed and rolls forever.
    if (!holding_) {
        glm::vec3 resist = -tuning_.dragCoefficient * glm::length(v) * v;
        if (wheelsInContact_ > 0) {
            const float rolling = tuning_.rollingResistance * mass * glm::length(gravity);
            resist -= forward * rolling * std::clamp(speed / 0.5f, -1.0f, 1.0f);
        }
        chassis.applyCentralForce(toBullet(resist));
    }
}

void Vehicle::afterStep(float seconds) {
    Bullet& b = *bullet_;
    btRigidBody& chassis = *b.chassis;
    btRaycastVehicle& car = *b.action;

    int contacts = 0;
    glm::vec3 normalSum(0.0f);
    for (int i = 0; i < kWheelCount; ++i) {
        const btWheelInfo& w = car.getWheelInfo(i);
        if (w.m_raycastInfo.m_isInContact) {
            ++contacts;
            normalSum += toGlm(w.m_raycastInfo.m_contactNormalWS);
        }
    }
    wheelsInContact_ = contacts;
    const btTransform& chassisPose = chassis.getWorldTransform();
    b.groundNormal = contacts > 0 && glm::length(normalSum) > 1e-4f ? glm::normalize(normalSum) : glm::vec3(0, 1, 0);

    const glm::vec3 n = b.groundNormal;
    // A parked body does not move; Bullet zeroes what the wheels just pushed into it.
    const bool parked = chassis.getActivationState() == ISLAND_SLEEPING;
    const glm::vec3 v = parked ? glm::vec3(0.0f) : toGlm(chassis.getLinearVelocity());
    const glm::vec3 w = parked ? glm::vec3(0.0f) : toGlm(chassis.getAngularVelocity());
    const glm::vec3 centre = toGlm(chassisPose.getOrigin());
    glm::vec3 forward = toGlm(chassisPose.getBasis().getColumn(2));
    forward = forward - glm::dot(forward, n) * n;
    if (glm::length(forward) > 1e-4f) forward = glm::normalize(forward);
    forwardSpeedMps_ = glm::dot(v - glm::dot(v, n) * n, forward);

    const glm::quat chassisRotation = toGlm(chassisPose.getRotation());
    float drivenRpm = 0.0f;
    for (int i = 0; i < kWheelCount; ++i) {
        const btWheelInfo& info = car.getWheelInfo(i);
        WheelState& state = wheels_[static_cast<std::size_t>(i)];
        state.inContact = info.m_raycastInfo.m_isInContact;
        const float steer = i < 2 ? steerDegrees_ * kDegToRad : 0.0f;
        const glm::quat steerTurn = glm::angleAxis(steer, glm::vec3(0, 1, 0));
        const glm::vec3 axle = chassisRotation * (steerTurn * glm::vec3(-1, 0, 0));
        float groundSpeed = 0.0f;
        float sideSpeed = 0.0f;
        if (state.inContact) {
            const glm::vec3 contact = toGlm(info.m_raycastInfo.m_contactPointWS);
            const glm::vec3 pointVelocity = v + glm::cross(w, contact - centre);
            const glm::vec3 surfaceNormal = toGlm(info.m_raycastInfo.m_contactNormalWS);
            const glm::vec3 rolling = glm::normalize(glm::cross(surfaceNormal, axle));
            groundSpeed = glm::dot(pointVelocity, rolling);
            sideSpeed = glm::dot(pointVelocity, axle);
        }
        // A strongly braked rear wheel locks; a driven wheel that loses grip spins up.
        const bool locked = state.inContact && isRear(i) && inputs_.handbrake > 0.3f;
        float surfaceSpeed = locked ? 0.0f : groundSpeed;
        if (state.inContact && !locked && isRear(i) && inputs_.throttle != 0.0f && info.m_skidInfo < 1.0f)
            surfaceSpeed += (1.0f - info.m_skidInfo) * 10.0f * (inputs_.throttle > 0.0f ? 1.0f : -1.0f);
        if (state.inContact) {
            state.spinRadPerSecond = surfaceSpeed / tuning_.wheelRadiusMeters;
        } else {
            state.spinRadPerSecond *= 0.99f;
        }
        state.spinRadians = std::fmod(state.spinRadians + state.spinRadPerSecond * seconds, kTwoPi);
        if (state.spinRadians < 0.0f) state.spinRadians += kTwoPi;
        const float travel = std::hypot(groundSpeed, sideSpeed);
        state.slipAngleDegrees = travel > kSlipMinSpeedMps ? std::atan2(std::fabs(sideSpeed), std::fabs(groundSpeed)) / kDegToRad : 0.0f;
        state.slipRatio = std::fabs(groundSpeed) > kSlipMinSpeedMps ? (surfaceSpeed - groundSpeed) / std::fabs(groundSpeed) : 0.0f;
        state.slidingMps = state.inContact ? std::hypot(sideSpeed, surfaceSpeed - groundSpeed) : 0.0f;

        const float length = info.m_raycastInfo.m_suspensionLength;
        const glm::vec3 hard = toGlm(info.m_raycastInfo.m_hardPointWS);
        const glm::vec3 direction = toGlm(info.m_raycastInfo.m_wheelDirectionWS);
        state.pose.position = hard + direction * length;
        // Rolling forward (+Z) turns the wheel positively about +X.
        state.pose.rotation = chassisRotation * steerTurn * glm::angleAxis(state.spinRadians, glm::vec3(1, 0, 0));
        if (isRear(i)) drivenRpm += state.spinRadPerSecond * 60.0f / kTwoPi * 0.5f;
    }
    b.gearbox.update(drivenRpm, inputs_.throttle);
}

void Vehicle::reset(float liftMeters) {
    Bullet& b = *bullet_;
    btRigidBody& chassis = *b.chassis;
    btTransform t = chassis.getWorldTransform();
    const glm::vec3 forward = toGlm(t.getBasis().getColumn(2));
    glm::vec3 flat(forward.x, 0.0f, forward.z);
    // A car standing on its nose keeps no heading worth saving; face +Z.
    const float yaw = glm::length(flat) > 1e-3f ? std::atan2(flat.x, flat.z) : 0.0f;
    const glm::quat upright = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
    const glm::vec3 position = toGlm(t.getOrigin()) + glm::vec3(0.0f, finiteOr(liftMeters, 0.0f), 0.0f);
    world_.setPose(body_, Pose{position, upright});
    chassis.setLinearVelocity(btVector3(0, 0, 0));
    chassis.setAngularVelocity(btVector3(0, 0, 0));
    chassis.clearForces();
    chassis.activate(true);
    b.action->resetSuspension();
    for (WheelState& w : wheels_) w.spinRadPerSecond = 0.0f;
    forwardSpeedMps_ = 0.0f;
    holding_ = false;
    heldSteps_ = 0;
}

}  // namespace engine
