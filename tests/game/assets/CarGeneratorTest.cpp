/*
 * Checks the meshes and layout points generated for cars and wheels, and the repair of car shapes
 * that can't be built. The first tests load each car or rim of the content folder and measure what
 * the generators return, using the shared mesh checks. The later ones need no content: they damage
 * a shape in code, pass it through sanitizeShape, and look at the result and the list of problems.
 * Lengths are in metres, with x across the car, y up and z towards the front.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "game/assets/CarGenerator.h"
#include "game/assets/CarModelData.h"
#include "game/assets/CarTemplate.h"
#include "game/assets/RimModelData.h"
#include "game/assets/WheelGenerator.h"
#include "AssetsFixture.h"
#include "MeshChecks.h"

namespace game {
namespace {

using testing::bounds;
using testing::openness;
using testing::wellFormed;
using CarGenerator = testing::AssetsTest;

TEST_F(CarGenerator, EveryCarsPartsAreWellFormedAndTheBodyIsClosed) {
    for (int i = 0; i < kCarCount; ++i) {
        SCOPED_TRACE(carModelPath(i));
        const CarShape& shape = runtime->assets().load<CarModelData>(carModelPath(i))->safeShape();
        const CarMeshes m = generateCar(shape);
        const engine::MeshData* parts[] = {&m.body,        &m.glass,      &m.trim,        &m.chrome,   &m.headLights,
                                           &m.brakeLights, &m.signalLeft, &m.signalRight, &m.interior, &m.steeringWheel};
        for (const engine::MeshData* part : parts) EXPECT_TRUE(wellFormed(*part));
        // Trim and chrome are missing from this list because a car may have none; they only have
        // to be well formed.
        for (const engine::MeshData* part : {&m.body, &m.glass, &m.headLights, &m.brakeLights, &m.signalLeft,
                                              &m.signalRight, &m.interior, &m.steeringWheel})
            EXPECT_FALSE(part->empty());
        // Measures how far the body is from a closed surface; the small allowance is for rounding.
        EXPECT_LT(openness(m.body), 1e-3f);
        const auto b = bounds(m.body);
        EXPECT_NEAR(b.min.y, shape.rideHeightM, 0.01f) << "the sill is the lowest point of the body";
        // The body is centred on z = 0 and may pass half its length by 6 cm: a 4 m car must end
        // before 2.06.
        EXPECT_LT(b.max.z, shape.lengthM * 0.5f + 0.06f);
        EXPECT_GT(b.min.z, -shape.lengthM * 0.5f - 0.06f);
        // Mirrors are the widest part; nothing else reaches past the body's sides.
        EXPECT_LT(b.max.x, shape.widthM * 0.5f + 0.25f);
        EXPECT_NEAR(b.max.x, -b.min.x, 1e-4f) << "a car is symmetric";
    }
}

TEST_F(CarGenerator, WheelsSitInTheArchesWithRoomAllRound) {
    for (int i = 0; i < kCarCount; ++i) {
        SCOPED_TRACE(carModelPath(i));
        const CarShape& shape = runtime->assets().load<CarModelData>(carModelPath(i))->safeShape();
        const CarLayout layout = carLayout(shape);
        for (const glm::vec3& centre : layout.wheelCentresM) {
            // With the centre one radius up, the lowest point of the tyre is at y = 0.
            EXPECT_FLOAT_EQ(centre.y, shape.wheelRadiusM) << "the tyre touches the ground";
            // Looks at the outer face of the tyre, which may pass the body side by less than 2 cm.
            // On a car 1.7 m wide, a wheel 0.2 m wide needs its centre closer than 0.77 to the
            // middle.
            EXPECT_LT(std::abs(centre.x) + shape.wheelWidthM * 0.5f, shape.widthM * 0.5f + 0.02f) << "the tyre sticks out";
        }
        // No body corner may fall inside a tyre's turning circle, or the wheel shows through.
        const CarMeshes m = generateCar(shape);
        for (const engine::Vertex& v : m.body.vertices) {
            for (const glm::vec3& centre : layout.wheelCentresM) {
                // The axle runs along x, so the distance to it is measured in the side view, from
                // y and z alone.
                const float dz = v.position.z - centre.z, dy = v.position.y - centre.y;
                // Only vertices within the tyre's width matter; a corner farther in or out can't
                // cut into it. The absolute values let one test serve both sides of the car.
                const bool besideTyre = std::abs(std::abs(v.position.x) - std::abs(centre.x)) < shape.wheelWidthM * 0.5f;
                if (besideTyre) {
                    // For a radius of 0.3, a corner 0.2 above and 0.2 behind the centre is 0.283
                    // away and fails, as at least 0.299 is needed.
                    EXPECT_GE(std::sqrt(dz * dz + dy * dy), shape.wheelRadiusM - 1e-3f);
                }
            }
        }
    }
}

TEST_F(CarGenerator, CameraPointsAreInsideTheCabinAndOnTheBonnet) {
    for (int i = 0; i < kCarCount; ++i) {
        SCOPED_TRACE(carModelPath(i));
        const CarShape& shape = runtime->assets().load<CarModelData>(carModelPath(i))->safeShape();
        const CarLayout layout = carLayout(shape);
        // The driver's eye is above the belt line but at least 10 cm below the roof.
        EXPECT_GT(layout.interiorCameraM.y, shape.beltHeightM);
        EXPECT_LT(layout.interiorCameraM.y, shape.roofHeightM - 0.1f);
        EXPECT_LT(layout.interiorCameraM.x, 0.0f) << "the driver sits on the left";
        EXPECT_LT(layout.interiorCameraM.z, layout.steeringWheelM.z) << "the wheel is in front of the driver";
        EXPECT_GT(layout.bonnetCameraM.z, layout.steeringWheelM.z);
        EXPECT_GT(layout.bonnetCameraM.y, shape.noseHeightM);
    }
}

// The cabin is left out for cameras farther than kCabinSeenWithinM from it; the driver's view
// must still be near enough to see the dashboard, and the wheel and needles with it.
TEST_F(CarGenerator, TheDriversViewIsNearEnoughToSeeTheCabin) {
    for (int i = 0; i < kCarCount; ++i) {
        SCOPED_TRACE(carModelPath(i));
        const CarShape& shape = runtime->assets().load<CarModelData>(carModelPath(i))->safeShape();
        const CarLayout layout = carLayout(shape);
        const CarMeshes meshes = generateCar(shape);
        ASSERT_FALSE(meshes.interior.empty());
        const auto cabin = bounds(meshes.interior);
        // Distance from the camera to the cabin's bounding box. On each axis it is the amount by
        // which the point lies outside, or 0 within. A camera 0.3 too far back and 0.4 too high is
        // 0.5 away; one inside the box is at 0.
        const glm::vec3 outside = glm::max(glm::max(cabin.min - layout.interiorCameraM, layout.interiorCameraM - cabin.max), glm::vec3(0.0f));
        // Half the limit leaves room to spare, so a small change to a shape doesn't make the cabin
        // vanish from the driver's view.
        EXPECT_LT(glm::length(outside), kCabinSeenWithinM * 0.5f);
        // The three parts share one distance, so the wheel and needle can't disappear before the
        // dashboard or stay on without it.
        for (const engine::MeshData* inside : {&meshes.interior, &meshes.steeringWheel, &meshes.needle})
            EXPECT_EQ(inside->drawDistanceM, kCabinSeenWithinM);
        // The body has no finite limit, unlike the cabin parts.
        EXPECT_FALSE(std::isfinite(meshes.body.drawDistanceM));
    }
}

TEST_F(CarGenerator, EveryRimGivesAWheelOfTheAskedSize) {
    for (int r = 0; r < kRimCount; ++r) {
        SCOPED_TRACE(rimPath(r));
        const RimShape& rim = runtime->assets().load<RimModelData>(rimPath(r))->safeRim();
        // A small narrow wheel and a large wide one, to show that the mesh follows the size asked
        // for and not the rim alone.
        for (const WheelSize size : {WheelSize{0.26f, 0.16f}, WheelSize{0.4f, 0.28f}}) {
            const engine::MeshData wheel = generateWheel(rim, size);
            EXPECT_TRUE(wellFormed(wheel));
            const auto b = bounds(wheel);
            EXPECT_NEAR(b.min.y, -size.radiusM, 0.002f);
            EXPECT_NEAR(b.max.y, size.radiusM, 0.002f);
            EXPECT_NEAR(b.max.x, size.widthM * 0.5f, 0.002f);
            EXPECT_NEAR(b.min.x, -size.widthM * 0.5f, 0.002f);
            // Seen from afar the same wheel is plainer, within the same outline.
            const engine::MeshData far = generateFarWheel(rim, size);
            EXPECT_TRUE(wellFormed(far));
            // The far wheel must have less than a third of the triangles: 300 would need more than
            // 900 in the near one.
            EXPECT_LT(far.triangleCount() * 3, wheel.triangleCount());
            const auto f = bounds(far);
            for (int axis = 0; axis < 3; ++axis) {
                // The outline may shift by 1 cm at most, or the wheel would visibly change size
                // when one mesh takes the other's place.
                EXPECT_NEAR(f.min[axis], b.min[axis], 0.01f) << "axis " << axis;
                EXPECT_NEAR(f.max[axis], b.max[axis], 0.01f) << "axis " << axis;
            }
        }
    }
}

TEST_F(CarGenerator, NoTwoRimsShareASpokePattern) {
    for (int a = 0; a < kRimCount; ++a) {
        for (int b = a + 1; b < kRimCount; ++b) {
            const RimShape& x = runtime->assets().load<RimModelData>(rimPath(a))->safeRim();
            const RimShape& y = runtime->assets().load<RimModelData>(rimPath(b))->safeRim();
            // Two rims may share a style if their spoke counts differ, and the other way round.
            EXPECT_FALSE(x.style == y.style && x.spokes == y.spokes) << "rims " << a << " and " << b;
        }
    }
}

// Whatever a file says, the generator gets a shape it can build: values far outside, values
// that fight each other, not-a-number.
TEST(CarShapeSanitize, AnyShapeAtAllBuildsWellFormedMeshes) {
    // The fixed seed repeats the same shapes on each run, so the round number in the trace is
    // enough to find a failing one again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> any(-2.0f, 8.0f);
    std::uniform_int_distribution<int> anyInt(-3, 6);
    for (int round = 0; round < 150; ++round) {
        CarShape s;
        // Every third round scales the stock values by 0.6 to about 1.39, which gives nearly
        // plausible cars whose parts may not fit together. The other rounds draw from -2 to 8, so
        // negative and huge measures turn up as well.
        for (float* v : {&s.lengthM, &s.widthM, &s.wheelbaseM, &s.frontOverhangM, &s.trackM, &s.rideHeightM,
                         &s.wheelRadiusM, &s.wheelWidthM, &s.noseHeightM, &s.beltHeightM, &s.roofHeightM,
                         &s.tailHeightM, &s.bonnetLengthM, &s.windscreenLengthM, &s.roofLengthM, &s.rearWindowLengthM,
                         &s.cabinTaper, &s.bevelM}) {
            *v = round % 3 == 0 ? *v * (0.6f + 0.8f * float(random() % 100) / 100.0f) : any(random);
        }
        // Comes after the loop, which would otherwise overwrite the not-a-number.
        if (round % 7 == 0) s.lengthM = std::nanf("");
        // The range starts at -3, so the two counts and the spoiler number can be negative.
        s.windowsPerSide = anyInt(random);
        s.exhausts = anyInt(random);
        s.spoiler = SpoilerStyle(anyInt(random));
        // The flags follow different periods, so that options meet in changing combinations: round
        // 20 has an open top, a pickup bed and all the extras, round 5 only the open top.
        s.openTop = round % 5 == 0;
        s.pickupBed = round % 4 == 0;
        s.spareWheel = s.roofRails = s.roofSign = s.bonnetScoop = s.sideSkirts = round % 2 == 0;
        std::vector<std::string> problems;
        // The generator is given the repaired shape, never the raw one.
        const CarShape safe = sanitizeShape(s, problems);
        SCOPED_TRACE("round " + std::to_string(round));
        const CarMeshes m = generateCar(safe);
        for (const engine::MeshData* part : {&m.body, &m.glass, &m.trim, &m.chrome, &m.headLights, &m.brakeLights,
                                              &m.interior, &m.steeringWheel})
            ASSERT_TRUE(testing::wellFormed(*part));
        // Closed enough: a chamfer folded over a very tight corner leaves a sliver, no hole.
        EXPECT_LT(openness(m.body), 5e-3f);
    }
}

TEST(CarShapeSanitize, EachDamagedValueFallsBackToStockAndIsNamed) {
    const CarShape stock;
    // One way to spoil a stock shape. The name must be the word with which the reported problem
    // begins, and isStock compares just the damaged field.
    struct Case {
        const char* name;
        void (*damage)(CarShape&);
        bool (*isStock)(const CarShape&, const CarShape&);
    };
    const Case cases[] = {
        {"lengthM", [](CarShape& s) { s.lengthM = std::nanf(""); }, [](const CarShape& a, const CarShape& b) { return a.lengthM == b.lengthM; }},
        {"widthM", [](CarShape& s) { s.widthM = -3.0f; }, [](const CarShape& a, const CarShape& b) { return a.widthM == b.widthM; }},
        {"wheelRadiusM", [](CarShape& s) { s.wheelRadiusM = 1e30f; }, [](const CarShape& a, const CarShape& b) { return a.wheelRadiusM == b.wheelRadiusM; }},
        {"roofHeightM", [](CarShape& s) { s.roofHeightM = INFINITY; }, [](const CarShape& a, const CarShape& b) { return a.roofHeightM == b.roofHeightM; }},
        {"windowsPerSide", [](CarShape& s) { s.windowsPerSide = 40; }, [](const CarShape& a, const CarShape& b) { return a.windowsPerSide == b.windowsPerSide; }},
        {"spoiler", [](CarShape& s) { s.spoiler = SpoilerStyle(9); }, [](const CarShape& a, const CarShape& b) { return a.spoiler == b.spoiler; }},
        {"trimColour", [](CarShape& s) { s.trimColour = {2.0f, 0.0f, 0.0f}; }, [](const CarShape& a, const CarShape& b) { return a.trimColour == b.trimColour; }},
    };
    for (const Case& c : cases) {
        // Starts from stock each time, so exactly one value is wrong.
        CarShape damaged;
        c.damage(damaged);
        std::vector<std::string> problems;
        const CarShape safe = sanitizeShape(damaged, problems);
        EXPECT_TRUE(c.isStock(safe, stock)) << c.name;
        // One bad value must give one entry: its repair may not make other values count as
        // damaged. The ASSERT also guards the access to problems[0] below.
        ASSERT_EQ(problems.size(), 1u) << c.name;
        EXPECT_EQ(problems[0].rfind(c.name, 0), 0u) << problems[0];
    }
    // The stock shape has to pass without a complaint, or the count of one above would mean
    // nothing.
    std::vector<std::string> none;
    sanitizeShape(stock, none);
    EXPECT_TRUE(none.empty());
}

TEST(CarShapeSanitize, LengthsThatDoNotFitAreScaledIntoTheCar) {
    CarShape s;
    // Bonnet and roof alone take 5.5 m here, before the windscreen and rear window are added. Each
    // of these is an ordinary number, so the trouble lies in the sum.
    s.bonnetLengthM = 2.5f;
    s.roofLengthM = 3.0f;
    s.wheelbaseM = 3.9f;
    std::vector<std::string> problems;
    const CarShape safe = sanitizeShape(s, problems);
    EXPECT_LE(safe.bonnetLengthM + safe.windscreenLengthM + safe.roofLengthM + safe.rearWindowLengthM, safe.lengthM);
    // The wheels reach one radius past each axle, so a wheelbase of 3.9 with a radius of 0.3 would
    // need a car longer than 4.5.
    EXPECT_LT(safe.wheelbaseM + safe.wheelRadiusM * 2.0f, safe.lengthM);
    // Scaling is reported like any other repair; the exact number of entries is left open.
    EXPECT_GE(problems.size(), 2u);
}

}  // namespace
}  // namespace game
