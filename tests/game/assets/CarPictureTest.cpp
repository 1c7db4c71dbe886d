/*
 * Renders a car offscreen and compares colour sums of whole pictures taken before and after a
 * material is changed. The fixture opens the renderer, builds a runtime that draws through it and
 * places one car and one camera. A test then aims the camera, sets a material, calls totals(),
 * changes the material and calls totals() again. Since nothing else is altered between the two
 * captures, the difference belongs to the material.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "game/assets/AssetTypes.h"
#include "game/assets/CarModel.h"
#include "game/assets/CarTemplate.h"

namespace game {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

// Real pictures through the offscreen GL renderer: what the paint and the brake material do
// must show on screen, not only in the material's fields.
class CarPicture : public ::testing::Test {
protected:
    void SetUp() override {
        log.setQuiet(true);
        graphics = engine::Graphics::open({.widthPx = kWidth, .heightPx = kHeight, .headless = true}, log);
        // A fatal failure in SetUp keeps the test body from running, so no picture is asked of a
        // renderer that cannot draw.
        ASSERT_TRUE(graphics.renderer->drawsPictures()) << "no offscreen GL context on this machine";
        runtime = std::make_unique<engine::Runtime>(
            engine::RuntimeConfig{.contentDir = PARKLINE_CONTENT_DIR, .buildScenes = {"none.json"}}, log);
        // The component types are registered before the car's template is loaded and instantiated.
        engine::registerRenderTypes(runtime->types());
        engine::registerVehicleTypes(runtime->types());
        registerAssetTypes(runtime->types());
        render = &runtime->addSystem(std::make_unique<engine::RenderSystem>(*graphics.renderer));
        render->setFrameSize(kWidth, kHeight);
        auto source = runtime->assets().loadTemplate(carTemplatePath(2));
        ASSERT_TRUE(source) << source.error();
        car = runtime->instantiate(**source)->getComponent<CarModel>();
        camera = &runtime->createObject("Camera");
        camera->addComponent<engine::Camera>().fieldOfView = 40.0f;
    }
    // The runtime's RenderSystem refers to the renderer inside graphics, so the runtime has to go
    // first.
    void TearDown() override { runtime.reset(); }

    // From behind and a little above, looking at the tail.
    void lookFromBehind() {
        const glm::vec3 eye{0.0f, 1.0f, -6.0f}, target{0.0f, 0.3f, 0.0f};
        camera->transform().localPosition = eye;
        // quatLookAt turns -Z towards the direction it is given; negating that direction makes the
        // camera's +Z point at the target instead.
        camera->transform().localRotation = glm::quatLookAt(-glm::normalize(target - eye), glm::vec3(0, 1, 0));
    }

    // Summed channels of the picture, 0 red, 1 green, 2 blue.
    glm::dvec3 totals() {
        engine::Readback picture = render->capture(*runtime);
        EXPECT_TRUE(picture.ok) << picture.error;
        glm::dvec3 sum(0.0);
        // Four bytes to a pixel, with alpha skipped. A channel can reach 320 * 200 * 255 =
        // 16,320,000.
        for (std::size_t i = 0; i + 3 < picture.image.rgba.size(); i += 4)
            sum += glm::dvec3(picture.image.rgba[i], picture.image.rgba[i + 1], picture.image.rgba[i + 2]);
        return sum;
    }

    engine::Log log;
    engine::Graphics graphics;
    std::unique_ptr<engine::Runtime> runtime;
    engine::RenderSystem* render = nullptr;
    CarModel* car = nullptr;
    engine::Object* camera = nullptr;
};

TEST_F(CarPicture, RaisingTheBrakeMaterialsEmissionLightsTheTailLamps) {
    lookFromBehind();
    car->bodyMaterial()->colour = {0.2f, 0.2f, 0.8f, 1.0f};  // a blue car, so only the lamps add red
    const glm::dvec3 dark = totals();
    car->brakeLightMaterial()->emission = 0.8f;
    const glm::dvec3 lit = totals();
    // 20000 is what about 78 pixels add when their red goes from 0 to 255.
    EXPECT_GT(lit.r - dark.r, 20000.0) << "the lamps glow red";
    EXPECT_NEAR(lit.b, dark.b, dark.b * 0.002) << "nothing else changes";
}

TEST_F(CarPicture, PaintingTheSharedMaterialRecoloursTheCar) {
    lookFromBehind();
    car->bodyMaterial()->colour = {0.9f, 0.1f, 0.1f, 1.0f};
    const glm::dvec3 red = totals();
    car->bodyMaterial()->colour = {0.1f, 0.1f, 0.9f, 1.0f};
    const glm::dvec3 blue = totals();
    EXPECT_GT(blue.b - red.b, 100000.0);
    // Red must fall as blue rises, which a picture that merely became brighter would not show.
    EXPECT_GT(red.r - blue.r, 100000.0);
}

}  // namespace
}  // namespace game
