/*
 * Works the garage menu as a player would, with clicks, tabs and passing time, then checks what is
 * shown, heard and recorded. Records are stored before startMenu so that the menu opens on them,
 * and openGarage comes before tabs and garage buttons are used. Much of it turns on two pairs of
 * state that must not be mixed: the car on show (carIndex) against the one driven (ownedCarIndex),
 * and a rim or colour being looked at against the one in the car's record. UpdateCurrentCarAtMenu
 * brings the shown state back to the recorded one.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "game/assets/CarModel.h"
#include "game/assets/CarModelData.h"
#include "game/assets/WheelModel.h"
#include "game/garage/ShowroomCamera.h"
#include "tests/game/garage/GarageFixture.h"

namespace game::testing {
namespace {

// Adds measurements to the garage fixture: how many cars are visible, what a value bar holds, and
// where a point lands on the screen.
class ShowroomTest : public GarageFixture {
protected:
    int shownCars() {
        int count = 0;
        // Adds 1 for each active car. An empty entry counts as 0 and is not dereferenced.
        for (const auto& car : garage().cars) count += car && car->activeSelf();
        return count;
    }
    float bar(int i) { return ui().carValues[std::size_t(i)]->value; }
    // Where the point shows across the screen, 0 left .. 1 right, through the menu camera.
    float screenX(glm::vec3 point, glm::vec2 screen) {
        const engine::PerspectiveCamera view = object("Main Camera").getComponent<engine::Camera>()->view();
        // The aspect ratio goes into the projection, so the same point can land elsewhere on a
        // wider screen.
        const glm::vec4 clip = view.projection(screen.x / screen.y) * view.view() * glm::vec4(point, 1.0f);
        // Dividing by w gives -1 at the left edge and 1 at the right. This maps to 0 and 1, so a
        // centred point gives 0.5.
        return (clip.x / clip.w + 1.0f) * 0.5f;
    }
};

TEST_F(ShowroomTest, TheShowroomOpensOnTheSelectedCarAtItsPlaceInTheOrder) {
    // Positions and car numbers differ: car 11 is sixth in the order, at position 5, and car 14 is
    // last, at position 16.
    const struct {
        int car, position;
    } cases[] = {{0, 0}, {11, 5}, {14, 16}, {16, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.car);
        // The framework sets the fixture up once per test, so the loop replaces it by hand for
        // each case. TearDown comes first because a set-up fixture is already there, and the last
        // SetUp is left for the framework to tear down.
        TearDown();
        SetUp();
        storeCar(c.car, ownedCar());
        storePlayer(0, c.car);
        startMenu();
        EXPECT_EQ(garage().carIndex, c.car);
        EXPECT_EQ(garage().carOrderIndex, c.position);
        EXPECT_EQ(Garage::carOrder[std::size_t(c.position)], c.car);
        EXPECT_TRUE(garage().cars[std::size_t(c.car)]->activeSelf());
        EXPECT_EQ(shownCars(), 1);
        EXPECT_EQ(garage().currentCar.get(), garage().cars[std::size_t(c.car)].get());
    }
}

// Stepping moves carOrderIndex, and carIndex is then looked up in the order. Going back from
// position 0 wraps to 16, which holds car 14.
TEST_F(ShowroomTest, TheArrowsStepThroughAllSeventeenCarsInOrderAndWrapAtBothEnds) {
    startMenu();
    openGarage();
    garageButton("PreviousCar");
    EXPECT_EQ(garage().carOrderIndex, 16);
    EXPECT_EQ(garage().carIndex, 14);
    EXPECT_EQ(lastClip(), "button_click");
    garageButton("NextCar");
    EXPECT_EQ(garage().carOrderIndex, 0);
    EXPECT_EQ(garage().carIndex, 0);
    std::vector<int> seen;
    // Seventeen steps from position 0 make one full round, so the list starts with car 1 and ends
    // with car 0.
    for (int i = 0; i < 17; ++i) {
        garageButton("NextCar");
        seen.push_back(garage().carIndex);
        EXPECT_EQ(shownCars(), 1);
    }
    EXPECT_EQ(seen, std::vector<int>({1, 2, 3, 4, 11, 16, 5, 6, 12, 15, 7, 8, 13, 9, 10, 14, 0}));
}

TEST_F(ShowroomTest, AShortCatalogueSkipsThePositionsItHasNoCarFor) {
    startMenu();
    // Leaves records for cars 0 to 4 only. From car 4 the next position holds car 11, which has no
    // slot, nor has any position after it, so the step runs on and wraps to car 0. Stepping back
    // from 0 skips the same stretch and lands on 4.
    catalogue().carDataSlots.resize(5);
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        garage().NextCar();
        seen.push_back(garage().carIndex);
    }
    EXPECT_EQ(seen, std::vector<int>({1, 2, 3, 4, 0}));
    garage().PreviousCar();
    EXPECT_EQ(garage().carIndex, 4);
}

// Showing an owned car also selects it. Showing one not owned changes carIndex only: at car 2 the
// driven car is still 1, the tab buttons give way to the buy button, and the open rim row closes.
TEST_F(ShowroomTest, SteppingOntoAnOwnedCarSelectsItAndOntoAnotherOffersItForSale) {
    storeCar(1, ownedCar());
    startMenu();
    openGarage();
    tab("RimsTab");
    seconds(0.5f);
    garageButton("NextCar");
    EXPECT_EQ(garage().ownedCarIndex, 1) << "an owned car is driven as soon as it is shown";
    EXPECT_TRUE(shown(ui().topButtonsObject));
    EXPECT_FALSE(shown(ui().buyCarObject));
    EXPECT_TRUE(shown("Canvas/Panels/Garage/Rims"));

    garageButton("NextCar");
    EXPECT_EQ(garage().carIndex, 2);
    EXPECT_EQ(garage().ownedCarIndex, 1);
    EXPECT_FALSE(shown(ui().topButtonsObject));
    EXPECT_TRUE(shown(ui().buyCarObject));
    // The row is hidden only once its slide has ended, so time has to pass before the check.
    seconds(0.5f);
    EXPECT_FALSE(shown("Canvas/Panels/Garage/Rims")) << "the open row slides away";

    // Back to the main panel puts the selected car on show again.
    garage().UpdateCurrentCarAtMenu();
    EXPECT_EQ(garage().carIndex, 1);
    EXPECT_EQ(garage().carOrderIndex, 1);
    EXPECT_EQ(shownCars(), 1);
}

TEST_F(ShowroomTest, ARimNotOwnedIsFittedForALookWithItsPriceAndTheFittedOneComesBack) {
    startMenu();
    openGarage();
    tab("RimsTab");
    garageButton("Rims/Rim3");
    // The wheels are kept as one copy per rim, and the only copy shown has to be the chosen one,
    // at the front and at the rear.
    EXPECT_EQ(shownCopies(garage().wheelsFront), std::vector<int>{3});
    EXPECT_EQ(shownCopies(garage().wheelsRear), std::vector<int>{3});
    // Each copy stands at its marker, and the far side's wheels wear the same rim.
    for (auto [copies, marker] : {std::pair{&garage().wheelsFront, garage().frontWheelTransform},
                                  std::pair{&garage().wheelsRear, garage().rearWheelTransform}}) {
        const glm::vec3 at = (*copies)[3]->transform().position(), want = marker->transform().position();
        EXPECT_LT(glm::length(at - want), 1e-4f);
    }
    for (WheelModel* wheel : garage().currentCar->getComponentsInChildren<WheelModel>()) EXPECT_EQ(wheel->rimIndex, 3);
    EXPECT_TRUE(shown(ui().buyRimObject));
    EXPECT_EQ(garage().rimPriceText->text, "Buy 1000");
    // currentRimIndex follows the look, while the car's record keeps the fitted rim until a
    // purchase. The refresh below can therefore return to rim 0 and take the buy button away.
    EXPECT_EQ(garage().currentRimIndex, 3);
    EXPECT_EQ(record(0).rimIndex, 0) << "looking is not fitting";

    garage().UpdateCurrentCarAtMenu();
    EXPECT_EQ(shownCopies(garage().wheelsFront), std::vector<int>{0});
    EXPECT_FALSE(shown(ui().buyRimObject));
}

TEST_F(ShowroomTest, TheRefreshChoosesSilentlyAndThePlayersChoicesSound) {
    startMenu();
    openGarage();
    EXPECT_EQ(lastClip(), "button_click");
    // The last clip stays button_click from opening the garage. Had the refresh gone through the
    // audible path, rim_change or paint_spray would have replaced it.
    garage().UpdateCurrentCarAtMenu();
    EXPECT_EQ(lastClip(), "button_click") << "the refresh's own rim and colour make no sound";
    tab("RimsTab");
    EXPECT_EQ(lastClip(), "panel_slide");
    garageButton("Rims/Rim2");
    EXPECT_EQ(lastClip(), "rim_change");
    tab("ColorsTab");
    garageButton("Colors/Color0");
    EXPECT_EQ(lastClip(), "paint_spray");
}

TEST_F(ShowroomTest, LocksCoverExactlyTheRimsAndColoursTheShownCarLacks) {
    CarDataSlots car = ownedCar();
    car.rims = {true, false, true, false, false, true, false, false};
    car.colors = {true, true, false, false, false, false, false, true};
    storeCar(0, car);
    storePlayer(0);
    startMenu();
    // The stock choice has no lock, so locks are numbered one lower than what they cover: rim 5 is
    // covered by rimLocks[4].
    for (int rim = 1; rim < 8; ++rim) EXPECT_EQ(locked(ui().rimLocks[std::size_t(rim - 1)]), !car.rims[std::size_t(rim)]) << rim;
    for (int color = 1; color < 8; ++color)
        EXPECT_EQ(locked(ui().colorLocks[std::size_t(color - 1)]), !car.colors[std::size_t(color)]) << color;
    // The next car has no stored record and owns only its stock rim, so all seven locks must come
    // back.
    garage().NextCar();
    for (const auto& lock : ui().rimLocks) EXPECT_TRUE(locked(lock));
}

// The showroom car and the driving scene's car share the model's body material, so a colour
// chosen here is the colour driven; a colour only looked at goes when the car is refreshed.
TEST_F(ShowroomTest, APaintColoursTheSharedBodyMaterialAndAPreviewIsUndone) {
    // The function is called on the spot to make an owned car that also owns colour 2. That lets
    // the test choose one owned colour and one unowned.
    storeCar(0, [] {
        CarDataSlots car = ownedCar();
        car.colors[2] = true;
        return car;
    }());
    storePlayer(0);
    startMenu();
    // The catalogue, the shown car and the loaded asset must hold the same material object, not
    // equal copies. Later colour changes are then visible through body without loading again.
    const auto body = runtime->assets().load<CarModelData>("cars/Car00.json")->bodyMaterial;
    EXPECT_EQ(catalogue().carFeatures[0].carMaterial, body);
    EXPECT_EQ(garage().currentCar->getComponent<CarModel>()->bodyMaterial(), body);
    openGarage();
    tab("ColorsTab");
    garageButton("Colors/Color2");
    EXPECT_EQ(body->colour, glm::vec4(0.0f, 180.0f / 255.0f, 1.0f, 1.0f));
    // Colour 2 is owned, so choosing it goes into the record at once. Colour 3 is not, so it tints
    // the material only until the refresh restores colour 2.
    EXPECT_EQ(record(0).colorIndex, 2);
    garageButton("Colors/Color3");
    EXPECT_EQ(body->colour, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)) << "a preview";
    EXPECT_TRUE(shown(ui().buyColorObject));
    EXPECT_EQ(garage().colorPriceText->text, "Buy 500");
    garage().UpdateCurrentCarAtMenu();
    EXPECT_EQ(body->colour, glm::vec4(0.0f, 180.0f / 255.0f, 1.0f, 1.0f));
}

// A damaged record (indices past the catalogue, short or empty owned-lists, a selected car
// that does not exist) shows the stock choices and locks; it never crashes the garage.
TEST_F(ShowroomTest, IndicesPastTheCatalogueShowAsZeroAndShortListsOwnNothing) {
    CarDataSlots car = ownedCar();
    // Rim 200 and colour 9 lie beyond the eight choices, and the selected car 40 beyond the
    // seventeen cars. All three are shown as 0. The two-entry colour list owns colour 1, and what
    // lies past its end counts as not owned.
    car.rimIndex = 200;
    car.colorIndex = 9;
    car.rims = {};
    car.colors = {true, true};
    storeCar(0, car);
    storePlayer(50000, 40);
    startMenu();
    EXPECT_EQ(garage().carIndex, 0);
    EXPECT_EQ(garage().ownedCarIndex, 0);
    EXPECT_EQ(garage().rimIndex, 0);
    EXPECT_EQ(garage().colorIndex, 0);
    EXPECT_EQ(shownCopies(garage().wheelsFront), std::vector<int>{0});
    for (const auto& lock : ui().rimLocks) EXPECT_TRUE(locked(lock));
    EXPECT_FALSE(locked(ui().colorLocks[0])) << "colour 1 is owned";
    EXPECT_TRUE(locked(ui().colorLocks[1]));
    EXPECT_TRUE(garage().CheckIfOwnedRim(0, 0)) << "the stock rim is never for sale";
    // An index outside the range is answered with false, whether too high or negative, before it
    // can be used on a list.
    EXPECT_FALSE(garage().CheckIfOwnedRim(0, 9));
    EXPECT_FALSE(garage().CheckIfOwnedColor(0, -1));
    EXPECT_FALSE(garage().CheckIfOwnedCar(40));

    // Buying past the end of a short list grows it instead of writing beyond it.
    openGarage();
    tab("RimsTab");
    garageButton("Rims/Rim5");
    garageButton("Rims/BuyRim");
    click("Canvas/BuyPopUp/Box/Yes");
    // The empty list has grown to the full eight entries with rim 5 set. The saved record must
    // match the one in memory, so the purchase was stored at once.
    ASSERT_EQ(record(0).rims.size(), 8u);
    EXPECT_TRUE(record(0).rims[5]);
    EXPECT_EQ(record(0).rimIndex, 5);
    EXPECT_EQ(saved->readCarData(0, {}).rims, record(0).rims);
}

TEST_F(ShowroomTest, TheBarsShowTheCarsValuesRaisedByItsUpgradesAfterARestart) {
    CarDataSlots car = ownedCar();
    car.isEngineUpgraded = true;
    car.isHandlingUpgraded = true;
    storeCar(0, car);
    storePlayer(0);
    startMenu();
    // An upgrade adds a tenth of the car's own value: the engine goes from 0.3 to 0.33 and
    // handling from 0.32 to 0.352. The brake is not upgraded and stays at 0.35. The labels show
    // hundredths, so 0.33 reads "33".
    EXPECT_FLOAT_EQ(bar(0), 0.3f + 0.03f);
    EXPECT_FLOAT_EQ(bar(1), 0.35f);
    EXPECT_FLOAT_EQ(bar(2), 0.32f + 0.032f);
    EXPECT_EQ(text("Canvas/Panels/Garage/Stats/Engine/Value"), "33");
    EXPECT_EQ(text("Canvas/Panels/Garage/Stats/Brake/Value"), "35");
    EXPECT_FLOAT_EQ(catalogue().carFeatures[0].engine, 0.3f) << "the catalogue keeps its authored values";
    // A grey icon marks an upgrade already bought, here the engine, and a green one an upgrade
    // still on offer, here the brake.
    EXPECT_EQ(ui().upgradeIconImgs[0]->color, (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(ui().upgradeIconImgs[1]->color, (engine::Color{0.0f, 1.0f, 0.0f, 1.0f}));
    // The best car, upgraded, still fits its bar.
    garage().ShowCurrentCarValues(16);
    EXPECT_LT(bar(0), ui().carValues[0]->maxValue);
}

// The car stands in the middle of the screen on the main panel, and in the middle of the area
// the garage's panels leave free once the garage is open, at every shape of screen; each tab
// moves the camera and keeps the car there.
TEST_F(ShowroomTest, TheCarIsFramedInTheFreeAreaAtEveryScreenShape) {
    // Covers 16:9, 4:3 and a wide screen of about 2.17:1, with a fresh fixture for each because
    // the menu is started for one screen size.
    for (glm::vec2 screen : {glm::vec2{1920, 1080}, glm::vec2{1024, 768}, glm::vec2{2340, 1080}}) {
        SCOPED_TRACE(screen.x / screen.y);
        TearDown();
        SetUp();
        startMenu(screen);
        ShowroomCamera& camera = *object("Main Camera").getComponent<ShowroomCamera>();
        // The tolerance is half a percent of the screen's width, about 10 pixels at 1920.
        EXPECT_NEAR(screenX(camera.target, screen), 0.5f, 0.005f);
        openGarage();
        seconds(0.5f);
        EXPECT_NEAR(screenX(camera.target, screen), camera.freeAreaX, 0.005f);
        const glm::vec3 before = object("Main Camera").transform().position();
        tab("RimsTab");
        seconds(0.8f);
        EXPECT_EQ(camera.view(), 1);
        // On the rims tab the camera must stand at least half a unit nearer to the car than on the
        // garage's first view.
        EXPECT_LT(glm::distance(object("Main Camera").transform().position(), camera.target),
                  glm::distance(before, camera.target) - 0.5f);
        EXPECT_NEAR(screenX(camera.target, screen), camera.freeAreaX, 0.005f);
        click("Canvas/Panels/Garage/Back");
        seconds(1.2f);
        EXPECT_EQ(camera.view(), 0);
        EXPECT_LT(glm::distance(object("Main Camera").transform().position(), glm::vec3(0.0f, 2.1f, -8.2f)), 1e-3f);
    }
}

TEST_F(ShowroomTest, TheCarTurnsSlowlyOnTheTurntable) {
    startMenu();
    const glm::quat before = object("Showroom").transform().rotation();
    seconds(1.0f);
    // Multiplying by the inverse of the earlier rotation leaves just the turn made in that second.
    // The limits of 5 and 30 degrees catch a still or spinning turntable without tying the test to
    // one exact speed.
    const float turned = glm::degrees(glm::angle(object("Showroom").transform().rotation() * glm::inverse(before)));
    EXPECT_GT(turned, 5.0f);
    EXPECT_LT(turned, 30.0f);
}

}  // namespace
}  // namespace game::testing
