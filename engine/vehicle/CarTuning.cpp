/*
 * Checks a car's tuning number by number against fixed ranges and returns a corrected copy; the
 * input is not changed. Each number goes through a keep helper, which leaves it alone or puts back
 * the value of a default-constructed CarTuning. The gearbox revs come last and in a set order,
 * since their ranges are built from revs already checked.
 */
#include "engine/vehicle/CarTuning.h"

#include <cmath>

namespace engine {

namespace {

// Both bounds are allowed values. A value outside them is replaced, not clamped: a mass of 20 kg
// becomes the stock 1200, not the minimum of 50.
void keep(float& value, float stock, float low, float high) {
    if (!std::isfinite(value) || value < low || value > high) value = stock;
}

// One bad component replaces the whole vector, so a box or wheel position never mixes given and
// stock coordinates.
void keep(glm::vec3& value, glm::vec3 stock, float low, float high) {
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(value[i]) || value[i] < low || value[i] > high) {
            value = stock;
            return;
        }
    }
}

}  // namespace

CarTuning sanitizeTuning(const CarTuning& in) {
    // Default member values are the stock car, so changing a default in CarTuning also changes
    // what bad values fall back to.
    const CarTuning s;
    CarTuning t = in;
    keep(t.massKg, s.massKg, 50.0f, 50000.0f);
    keep(t.bodyHalfExtents, s.bodyHalfExtents, 0.05f, 10.0f);
    keep(t.bodyCentre, s.bodyCentre, -10.0f, 10.0f);
    keep(t.cabinHalfExtents, s.cabinHalfExtents, 0.05f, 10.0f);
    keep(t.cabinCentre, s.cabinCentre, -10.0f, 10.0f);
    keep(t.maxDriveForce, s.maxDriveForce, 0.0f, 1e6f);
    keep(t.maxBrakeForce, s.maxBrakeForce, 0.0f, 1e6f);
    keep(t.frontBrakeShare, s.frontBrakeShare, 0.0f, 1.0f);
    keep(t.handbrakeForce, s.handbrakeForce, 0.0f, 1e6f);
    keep(t.powerCapWatts, s.powerCapWatts, 0.0f, 1e8f);
    keep(t.reverseForceShare, s.reverseForceShare, 0.0f, 1.0f);
    keep(t.maxReverseSpeedMps, s.maxReverseSpeedMps, 0.0f, 200.0f);
    keep(t.dragCoefficient, s.dragCoefficient, 0.0f, 100.0f);
    keep(t.rollingResistance, s.rollingResistance, 0.0f, 1.0f);
    // The lower bound stays above zero because roll is divided by the square of this bias.
    keep(t.handlingBias, s.handlingBias, 0.1f, 10.0f);
    keep(t.tyreGrip, s.tyreGrip, 0.0f, 10.0f);
    keep(t.rollInfluence, s.rollInfluence, 0.0f, 2.0f);
    keep(t.suspensionRestLengthMeters, s.suspensionRestLengthMeters, 0.01f, 2.0f);
    keep(t.suspensionStiffness, s.suspensionStiffness, 1.0f, 1000.0f);
    keep(t.suspensionCompressionDamping, s.suspensionCompressionDamping, 0.0f, 100.0f);
    keep(t.suspensionReboundDamping, s.suspensionReboundDamping, 0.0f, 100.0f);
    keep(t.maxSuspensionTravelMeters, s.maxSuspensionTravelMeters, 0.01f, 2.0f);
    keep(t.maxSuspensionForce, s.maxSuspensionForce, 0.0f, 1e7f);
    keep(t.wheelRadiusMeters, s.wheelRadiusMeters, 0.05f, 3.0f);
    // Wheels are judged one by one: a bad position returns to its stock place while the others
    // stay as given.
    for (std::size_t i = 0; i < t.wheelPositions.size(); ++i) keep(t.wheelPositions[i], s.wheelPositions[i], -20.0f, 20.0f);
    keep(t.maxSteerDegrees, s.maxSteerDegrees, 0.0f, 80.0f);
    keep(t.steerSpeedDegreesPerSecond, s.steerSpeedDegreesPerSecond, 1.0f, 100000.0f);
    keep(t.highSpeedSteerShare, s.highSpeedSteerShare, 0.0f, 1.0f);
    keep(t.highSteerSpeedMps, s.highSteerSpeedMps, 1.0f, 1000.0f);
    GearboxDef& g = t.gearbox;
    const GearboxDef& sg = s.gearbox;
    for (std::size_t i = 0; i < g.forwardRatios.size(); ++i) keep(g.forwardRatios[i], sg.forwardRatios[i], 0.1f, 20.0f);
    keep(g.reverseRatio, sg.reverseRatio, 0.1f, 20.0f);
    keep(g.finalDrive, sg.finalDrive, 0.1f, 20.0f);
    keep(g.idleRpm, sg.idleRpm, 100.0f, 5000.0f);
    // Uses the idle revs as already corrected above. With an idle of 2000, a redline from 2100 to
    // 30000 is accepted.
    keep(g.redlineRpm, sg.redlineRpm, g.idleRpm + 100.0f, 30000.0f);
    keep(g.upshiftRpm, sg.upshiftRpm, g.idleRpm, g.redlineRpm);
    // Tested against the upshift revs settled one line earlier, so these lines must keep their
    // order.
    keep(g.downshiftRpm, sg.downshiftRpm, g.idleRpm, g.upshiftRpm);
    keep(g.launchRpm, sg.launchRpm, g.idleRpm, g.redlineRpm);
    return t;
}

}  // namespace engine
