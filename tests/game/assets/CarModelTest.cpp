/*
 * Builds cars from their templates in the fixture's runtime and checks the parts, materials,
 * wheels and meshes that CarModel and WheelModel make. Tests of structure read the object tree
 * straight after instantiation; tests of motion add a PhysicsSystem and a ground box, step frames
 * of 0.02 s and then compare tyre transforms with the ground, the car or another car's tyre. Mesh
 * lifetime is followed through handles, copied before the call that should release them and then
 * looked up in the fixture's renderer. The damaged-file test writes content of its own and looks
 * for the stock fallback and its warnings.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/traffic/TrafficTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/MeshRenderer.h"
#include "game/assets/CarModel.h"
#include "game/assets/CarModelData.h"
#include "game/assets/CarTemplate.h"
#include "game/assets/WheelModel.h"
#include "AssetsFixture.h"
#include "MeshChecks.h"

namespace game {
namespace {

using CarModelTest = testing::AssetsTest;

// Passes a null object through as a null renderer, so a missing part can fail an ASSERT instead of
// crashing. Callers that dereference the result at once rely on the part being there.
engine::MeshRenderer* rendererOf(engine::Object* object) {
    return object ? object->getComponent<engine::MeshRenderer>() : nullptr;
}

TEST_F(CarModelTest, ATemplateBuildsEveryPartUnderItsStableName) {
    engine::Object* car = instantiate(carTemplatePath(3));
    ASSERT_TRUE(car);
    EXPECT_EQ(car->tag, "Player");
    auto* model = car->getComponent<CarModel>();
    ASSERT_TRUE(model && model->built());
    for (const char* part : {CarModel::kBody, CarModel::kGlass, CarModel::kTrim, CarModel::kChrome, CarModel::kHeadLights,
                             CarModel::kBrakeLights, CarModel::kSignalLeft, CarModel::kSignalRight, CarModel::kInterior}) {
        auto* renderer = rendererOf(model->part(part));
        ASSERT_TRUE(renderer) << part;
        EXPECT_TRUE(renderer->material) << part;
        // The local renderer hides the fixture's member of the same name, hence this->.
        EXPECT_TRUE(this->renderer.isAlive(renderer->mesh)) << part;
    }
    ASSERT_TRUE(model->steeringWheel());
    EXPECT_EQ(model->steeringWheel()->parent(), model->interior()) << "the steering wheel hides with the interior";
    EXPECT_TRUE(model->interiorCameraPoint());
    EXPECT_TRUE(model->bonnetCameraPoint());
    EXPECT_FALSE(model->part(CarModel::kSignalLeft)->activeSelf()) << "indicators start dark";
    // Compared by pointer: a change made through brakeLightMaterial() shows on the car only if the
    // part wears that very material.
    EXPECT_EQ(rendererOf(model->part(CarModel::kBrakeLights))->material, model->brakeLightMaterial());
    EXPECT_EQ(rendererOf(model->part(CarModel::kBody))->material, model->bodyMaterial());

    const CarShape& shape = model->model->safeShape();
    for (int i = 0; i < 4; ++i) {
        engine::Object* socket = model->wheelSocket(i);
        ASSERT_TRUE(socket);
        auto wheels = socket->getComponentsInChildren<WheelModel>();
        ASSERT_EQ(wheels.size(), 1u) << "socket " << i << " holds one wheel (the template's, reused)";
        EXPECT_FLOAT_EQ(wheels[0]->radiusM, shape.wheelRadiusM);
        // Even sockets (0 and 2) are the left side, odd ones (1 and 3) the right.
        EXPECT_EQ(wheels[0]->wheelRotation, i % 2 == 0 ? WheelModel::WheelRotation::Left : WheelModel::WheelRotation::Right);
        EXPECT_TRUE(this->renderer.isAlive(wheels[0]->mesh()));
    }
    // The sockets keep the names the template gave them: one object each, not a second copy.
    int sockets = 0;
    // Each comparison adds 0 or 1, and only direct children of the car are counted.
    for (const auto& child : car->children()) sockets += child.get()->name == "WheelFL";
    EXPECT_EQ(sockets, 1);
}

TEST_F(CarModelTest, TheBodyMaterialIsSharedBetweenCopiesOfACarAndTheBrakeLightsAreNot) {
    engine::Object* first = instantiate(carTemplatePath(5));
    engine::Object* second = instantiate(carTemplatePath(5));
    engine::Object* other = instantiate(carTemplatePath(6));
    ASSERT_TRUE(first && second && other);
    auto* a = first->getComponent<CarModel>();
    auto* b = second->getComponent<CarModel>();
    ASSERT_TRUE(a->bodyMaterial());
    EXPECT_EQ(a->bodyMaterial(), b->bodyMaterial());
    EXPECT_NE(a->bodyMaterial(), other->getComponent<CarModel>()->bodyMaterial());
    // Painted through the first car and read back from the second car's body renderer, which shows
    // that the drawn part shares the material and not just the accessor.
    a->bodyMaterial()->colour = {0.0f, 0.7f, 1.0f, 1.0f};
    EXPECT_EQ(rendererOf(b->part(CarModel::kBody))->material->colour, glm::vec4(0.0f, 0.7f, 1.0f, 1.0f));
    EXPECT_NE(a->brakeLightMaterial(), b->brakeLightMaterial()) << "one car braking must not light the other";
}

// Traffic cars of one model in different paints: each copy with a paint of its own wears it,
// and the model's shared paint, which the garage sets, stays as it was.
TEST_F(CarModelTest, ACopyWithItsOwnPaintWearsItAndLeavesTheSharedPaintAlone) {
    engine::registerTrafficTypes(runtime->types());
    engine::Object* silver = instantiate("assets/TrafficCars/TrafficCar4.json");
    engine::Object* orange = instantiate("assets/TrafficCars/TrafficCar5.json");
    engine::Object* plain = instantiate(carTemplatePath(6));
    ASSERT_TRUE(silver && orange && plain);
    // Searches the children as well as the root, so one lookup serves the traffic cars and the
    // plain car alike.
    const auto body = [](engine::Object* car) {
        const auto* carModel = car->getComponentInChildren<CarModel>();
        return rendererOf(carModel->part(CarModel::kBody))->material;
    };
    const auto shared = plain->getComponent<CarModel>()->bodyMaterial();
    EXPECT_EQ(body(plain), shared);
    EXPECT_NE(body(silver), shared);
    EXPECT_NE(body(silver), body(orange));
    // Exact equality, with no tolerance: the paint has to come from the same division by 255, for
    // example 0xE0 = 224, giving about 0.878 for red.
    EXPECT_EQ(body(orange)->colour, glm::vec4(0xE0 / 255.0f, 0x7A / 255.0f, 0x1F / 255.0f, 1.0f));
    // A copy, not a reference; a reference would be compared with itself after the write below.
    const glm::vec4 before = shared->colour;
    body(silver)->colour = {0.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(shared->colour, before);
}

TEST_F(CarModelTest, SetRimRebuildsTheWheelAndRefusesARimThatDoesNotExist) {
    engine::Object* car = instantiate(carTemplatePath(0));
    ASSERT_TRUE(car);
    WheelModel* wheel = car->getComponent<CarModel>()->wheelSocket(1)->getComponentInChildren<WheelModel>();
    ASSERT_TRUE(wheel);
    const engine::MeshHandle before = wheel->mesh();
    wheel->SetRim(3);
    EXPECT_EQ(wheel->rimIndex, 3);
    EXPECT_NE(wheel->mesh(), before);
    EXPECT_FALSE(renderer.isAlive(before)) << "the old wheel's mesh is released";
    // The tyre's renderer has to be pointed at the new mesh too, or it would go on drawing a
    // handle that has been released.
    EXPECT_EQ(rendererOf(wheel->tyre())->mesh, wheel->mesh());
    const engine::MeshHandle fitted = wheel->mesh();
    wheel->SetRim(3);
    EXPECT_EQ(wheel->mesh(), fitted) << "the same rim again builds nothing";
    // One past the last rim and one below the first. The refusal must leave both the index and the
    // mesh of rim 3 in place.
    for (int bad : {8, -1}) {
        // Emptied on each pass so that the message found below comes from this call.
        warnings.clear();
        wheel->SetRim(bad);
        EXPECT_EQ(wheel->rimIndex, 3);
        EXPECT_EQ(wheel->mesh(), fitted);
        EXPECT_TRUE(warned("rim " + std::to_string(bad) + " does not exist")) << bad;
    }
}

TEST_F(CarModelTest, DestroyingACarReleasesItsMeshes) {
    engine::Object* car = instantiate(carTemplatePath(2));
    ASSERT_TRUE(car);
    // The handles are taken while the car still exists; they stay usable as keys for isAlive once
    // its objects are gone.
    const engine::MeshHandle body = rendererOf(car->getComponent<CarModel>()->part(CarModel::kBody))->mesh;
    const engine::MeshHandle wheel = car->getComponent<CarModel>()->wheelSocket(0)->getComponentInChildren<WheelModel>()->mesh();
    runtime->destroy(*car);
    // Liveness is checked after a frame, so meshes released during the frame and not inside
    // destroy() count as well.
    runtime->frame(0.02f);
    EXPECT_FALSE(renderer.isAlive(body));
    EXPECT_FALSE(renderer.isAlive(wheel));
}

// The real test of the numbers: each car dropped on the ground settles on its springs with its
// tyres on the road and its sill at the ride height the shape asks for. A wrong centre-of-mass
// offset or spring allowance is off by a decimetre or more; the physics' contacts leave about
// two centimetres, which the tolerances allow.
TEST_F(CarModelTest, EveryCarSettlesWithItsTyresOnTheGroundAndItsBodyAtRideHeight) {
    // Goes in before the cars do: controller->vehicle() is asserted right after instantiation,
    // before the test has stepped a frame.
    runtime->addSystem(std::make_unique<engine::PhysicsSystem>());
    engine::Object& ground = runtime->createObject("Ground");
    // The box is 1 m thick and centred at -0.5, which puts its top face at y = 0, the height the
    // checks below measure from.
    ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
    ground.addComponent<engine::Collider>().size = {400.0f, 1.0f, 400.0f};
    for (int i = 0; i < kCarCount; ++i) {
        SCOPED_TRACE(carTemplatePath(i));
        auto source = runtime->assets().loadTemplate(carTemplatePath(i));
        ASSERT_TRUE(source) << source.error();
        engine::Object* car = runtime->instantiate(**source, glm::vec3(float(i) * 8.0f, 1.0f, 0.0f), glm::quat(1, 0, 0, 0));
        ASSERT_TRUE(car);
        auto* controller = car->getComponent<engine::VehicleController>();
        ASSERT_TRUE(controller && controller->vehicle());
        // Held on the brake so the car settles in place instead of rolling away.
        controller->setBrakeInput(1.0f);
        // 150 frames of 0.02 s give the springs 3 s to come to rest after the drop.
        for (int step = 0; step < 150; ++step) runtime->frame(0.02f);
        auto* model = car->getComponent<CarModel>();
        const CarShape& shape = model->model->safeShape();
        EXPECT_EQ(controller->vehicle()->wheelsInContact(), 4);
        for (int w = 0; w < 4; ++w) {
            // The tyre's world position, not the socket's, because the tyre is what follows the
            // suspension. Its height less the radius is the bottom of the tyre: a centre at 0.35 m
            // with a radius of 0.33 m would leave a gap of 0.02 m, inside the tolerance.
            const glm::vec3 tyre = model->wheelSocket(w)->getComponentInChildren<WheelModel>()->tyre()->transform().position();
            EXPECT_NEAR(tyre.y - shape.wheelRadiusM, 0.0f, 0.03f) << "wheel " << w;
        }
        // The body's own frame has the ground at y = 0.
        EXPECT_NEAR(model->part(CarModel::kBody)->transform().position().y, 0.0f, 0.04f);
        // Each car is removed, and a frame run, before the next one is made, so a car settles
        // without the earlier ones in the world.
        runtime->destroy(*car);
        runtime->frame(0.02f);
    }
}

TEST_F(CarModelTest, TyresRollWithTheCarAndTheFrontOnesSteer) {
    runtime->addSystem(std::make_unique<engine::PhysicsSystem>());
    engine::Object& ground = runtime->createObject("Ground");
    ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
    ground.addComponent<engine::Collider>().size = {400.0f, 1.0f, 400.0f};
    engine::Object* car = instantiate(carTemplatePath(2));
    ASSERT_TRUE(car);
    car->transform().localPosition = {0.0f, 0.8f, 0.0f};
    auto* controller = car->getComponent<engine::VehicleController>();
    auto* model = car->getComponent<CarModel>();
    ASSERT_TRUE(controller && controller->vehicle());
    // Looks the tyre up afresh on each call. Sockets 0 and 1 are read as front wheels below only
    // through index 1, and 3 stands for the rear.
    auto tyre = [&](int w) { return model->wheelSocket(w)->getComponentInChildren<WheelModel>()->tyre(); };
    // One second to settle, so that the rotation stored next is a resting one and not part of the
    // landing.
    for (int step = 0; step < 50; ++step) runtime->frame(0.02f);
    const glm::quat rearAtRest = tyre(3)->transform().localRotation;
    controller->setThrottleInput(1.0f);
    controller->setSteerInput(1.0f);
    for (int step = 0; step < 40; ++step) runtime->frame(0.02f);
    // A guard for the checks that follow: a car that has hardly moved says nothing about rolling.
    ASSERT_GT(controller->forwardSpeed(), 2.0f);
    // The dot product of two unit quaternions is the cosine of half the angle between them, and q
    // and -q are the same rotation, hence the abs. Below 0.999 means the tyre stands more than
    // about 5 degrees from where it rested, whole turns aside.
    EXPECT_LT(std::abs(glm::dot(tyre(3)->transform().localRotation, rearAtRest)), 0.999f) << "the rear tyre turned";
    // A steered front tyre's axle (its X) swings round the vertical; a rear one's stays square.
    const glm::vec3 frontAxle = tyre(1)->transform().localRotation * glm::vec3(1, 0, 0);
    const glm::vec3 rearAxle = tyre(3)->transform().localRotation * glm::vec3(1, 0, 0);
    // Rolling about X leaves the X axis where it is, so any z here comes from steering. For a
    // level axle z is the sine of the steering angle, and 0.2 asks for a little over 11 degrees.
    EXPECT_GT(std::abs(frontAxle.z), 0.2f);
    EXPECT_LT(std::abs(rearAxle.z), 1e-3f);
    // And each tyre stays at its wheel: within a few centimetres of its socket across the car.
    for (int w = 0; w < 4; ++w) {
        // Height is left out of the sum because the suspension moves the tyre up and down in its
        // socket.
        const glm::vec3 offset = tyre(w)->transform().localPosition;
        EXPECT_LT(std::abs(offset.x) + std::abs(offset.z), 0.05f) << "wheel " << w;
    }
}

// A wheel keeps the vehicle it follows between frames; put under another car it follows that
// car's vehicle from the next frame on.
TEST_F(CarModelTest, AWheelMovedToAnotherCarFollowsThatCarsVehicle) {
    runtime->addSystem(std::make_unique<engine::PhysicsSystem>());
    engine::Object& ground = runtime->createObject("Ground");
    ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
    ground.addComponent<engine::Collider>().size = {400.0f, 1.0f, 400.0f};
    auto source = runtime->assets().loadTemplate(carTemplatePath(2));
    ASSERT_TRUE(source);
    const glm::quat ahead(1.0f, 0.0f, 0.0f, 0.0f);
    engine::Object* first = runtime->instantiate(**source, glm::vec3(0.0f, 0.8f, 0.0f), ahead);
    engine::Object* second = runtime->instantiate(**source, glm::vec3(10.0f, 0.8f, 0.0f), ahead);
    ASSERT_TRUE(first && second);
    for (int step = 0; step < 30; ++step) runtime->frame(0.02f);
    auto wheelOn = [](engine::Object& car) { return car.getComponent<CarModel>()->wheelSocket(0)->getComponentInChildren<WheelModel>(); };
    WheelModel* moved = wheelOn(*first);
    WheelModel* stays = wheelOn(*second);
    ASSERT_TRUE(moved && stays && moved->tyre() && stays->tyre());
    // The baseline: the cars were made 10 m apart, so closeness after the move can only come from
    // the move. Asking for 9 m leaves room for drift while they settle.
    EXPECT_GT(glm::distance(moved->tyre()->transform().position(), stays->tyre()->transform().position()), 9.0f);
    // The second car's socket 0 now holds two wheels. Both cars come from one template, so if both
    // wheels follow the same vehicle their tyres must coincide.
    moved->object().setParent(second->getComponent<CarModel>()->wheelSocket(0));
    for (int step = 0; step < 3; ++step) runtime->frame(0.02f);
    EXPECT_LT(glm::distance(moved->tyre()->transform().position(), stays->tyre()->transform().position()), 1e-3f);
}

TEST_F(CarModelTest, DamagedOrMissingFilesWarnAndTheStockCarIsBuilt) {
    testing::ScratchContent content;
    // Cut off after the colon, so the file fails as JSON before any field is looked at.
    content.write("cars/Broken.json", "{ \"type\": \"CarModelData\", \"lengthM\": ");
    // This one parses, but its values have the wrong type or lie out of range, so the fallback has
    // to work field by field.
    content.write("cars/Odd.json", R"({"type": "CarModelData", "lengthM": "long", "widthM": -3, "wheelRadiusM": 1e30,
                                      "spoiler": 9, "colour": 4})");
    content.write("cars/Rim0.json", R"({"type": "RimModelData", "spokes": 500, "rimShare": "wide"})");
    // Rim1.json is missing altogether.
    auto car = [](const std::string& model, int rim) {
        return R"({"name": "Car", "tag": "Player", "components": [{"type": "CarModel", "model": ")" + model +
               R"("}], "children": [{"name": "WheelFL", "children": [{"name": "Wheel", "components": [{"type": "WheelModel", "rimIndex": )" +
               std::to_string(rim) + "}]}]}]}";
    };
    content.write("templates/Broken.json", car("cars/Broken.json", 0));
    // The only template that asks for rim 1, so the warning about Rim1.json checked at the end has
    // to come from here.
    content.write("templates/Odd.json", car("cars/Odd.json", 1));
    content.write("templates/Missing.json", car("cars/Nowhere.json", 0));
    open(content.dir);

    const CarShape stock;
    for (const char* name : {"templates/Broken.json", "templates/Missing.json", "templates/Odd.json"}) {
        SCOPED_TRACE(name);
        // Counted anew for each template, so one template's warnings cannot stand in for
        // another's.
        const std::size_t before = warnings.size();
        engine::Object* object = instantiate(name);
        ASSERT_TRUE(object);
        auto* model = object->getComponent<CarModel>();
        ASSERT_TRUE(model && model->built());
        EXPECT_GT(warnings.size(), before);
        // The model pointer may be null when its file could not be read; the stock mesh is then
        // generated here and checked instead. The temporary lives until the end of the full
        // expression, long enough for wellFormed.
        EXPECT_TRUE(testing::wellFormed(model->model ? model->model->meshes().body : generateCar(stock).body));
        EXPECT_TRUE(renderer.isAlive(rendererOf(model->part(CarModel::kBody))->mesh));
        WheelModel* wheel = model->wheelSocket(0)->getComponentInChildren<WheelModel>();
        ASSERT_TRUE(wheel);
        EXPECT_TRUE(renderer.isAlive(wheel->mesh())) << "a wheel is fitted even without its rim file";
    }
    auto odd = runtime->assets().load<CarModelData>("cars/Odd.json");
    ASSERT_TRUE(odd);
    // A bad value gives way to the stock one and is not clamped to the nearest limit: a width of
    // -3 must read back as stock.widthM.
    EXPECT_EQ(odd->safeShape().lengthM, stock.lengthM);
    EXPECT_EQ(odd->safeShape().widthM, stock.widthM);
    EXPECT_EQ(odd->safeShape().wheelRadiusM, stock.wheelRadiusM);
    EXPECT_EQ(odd->safeShape().spoiler, stock.spoiler);
    // The messages are expected to name the file, the field and the refused value, so whoever
    // edits the content can find the mistake.
    EXPECT_TRUE(warned("Odd.json: widthM -3 is outside"));
    EXPECT_TRUE(warned("Odd.json: spoiler 9"));
    EXPECT_TRUE(warned("CarModelData.lengthM"));
    EXPECT_TRUE(warned("Rim1.json"));
    EXPECT_TRUE(warned("cars/Rim0.json: spokes 500 is outside 3..12"));
}

}  // namespace
}  // namespace game
