/*
 * Checks that the shipped bay, marker and cars work with the rules when physics does the
 * reporting. Assets are placed after buildScene and before startRules, then frames run so that
 * trigger volumes and contacts can raise the flags the referee reads. Bay and marker are moved to
 * the car where that is simpler than driving.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/flow/PlayerCars.h"
#include "game/rules/CarCollision.h"
#include "game/rules/CheckpointPoint.h"
#include "tests/game/rules/RulesFixture.h"

namespace game::testing {
namespace {

using GameType = GameMode::GameType;

// The shipped finish bay, checkpoint marker and car fittings, with real physics: the sensors
// hear of the car from the trigger volumes and contacts themselves.
class SensorContentTest : public RulesTest {
protected:
    engine::Object* place(const std::string& path, glm::vec3 position) {
        auto source = runtime->assets().loadTemplate(path);
        EXPECT_TRUE(source) << source.error();
        // A failed load is reported here and returned as null, so callers assert on the result
        // before using it.
        return source ? runtime->instantiate(**source, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) : nullptr;
    }
};

TEST_F(SensorContentTest, ACarStandsInTheBayOnlyWithBothEndsInside) {
    // The car's body is 4.2 m long and the bay 5.4 m: 0.6 m to spare at either end.
    const struct {
        float carAheadOfCentreM;
        bool front, back;
    } cases[] = {
        {0.0f, true, true},   {0.5f, true, true},   {-0.5f, true, true},
        {0.8f, true, false},  {-0.8f, false, true}, {3.5f, true, false},
        {-7.0f, false, false},
    };
    for (const auto& c : cases) {
        buildScene();
        // The bay moves and the car stays at the origin: 0.8 ahead puts the bay at z = -0.8. The
        // car then still touches the front sensor but has lost the back one, and at -0.8 it is the
        // other way round.
        ASSERT_TRUE(place("assets/Finish.json", {0.0f, 0.0f, -c.carAheadOfCentreM}));
        startRules();
        settleCar();
        EXPECT_EQ(TriggerFront::isColliding, c.front) << c.carAheadOfCentreM;
        EXPECT_EQ(TriggerBack::isColliding, c.back) << c.carAheadOfCentreM;
        // The level can complete during the settling frames, so the panel must agree with both
        // flags.
        EXPECT_EQ(panelShown(2), c.front && c.back) << c.carAheadOfCentreM;
    }
}

TEST_F(SensorContentTest, DrivingOutOfTheBayClearsItsEnds) {
    buildScene();
    ASSERT_TRUE(place("assets/Finish.json", {0.0f, 0.0f, 0.0f}));
    startRules();
    // Half a second lets the sensors report the car. settleCar would leave the brakes on for the
    // drive that follows.
    frame(30);
    EXPECT_TRUE(TriggerFront::isColliding);
    EXPECT_TRUE(TriggerBack::isColliding);
    rules->updateControl = false;  // watch the sensors alone
    car->setThrottleInput(1.0f);
    runSeconds(4.0);
    EXPECT_FALSE(TriggerFront::isColliding);
    EXPECT_FALSE(TriggerBack::isColliding);
}

TEST_F(SensorContentTest, TheMarkerCountsEachCheckpointOnceAsTheRulesMoveIt) {
    buildScene({.mode = GameType::Checkpoint, .levelBonus = 50, .checkpoints = 3});
    engine::Object* beacon = place("assets/CheckpointMarker.json", {0.0f, 0.0f, 0.0f});
    ASSERT_TRUE(beacon);
    ASSERT_TRUE(beacon->getComponent<CheckpointPoint>());
    // Replaces the fixture's plain marker before the referee starts, so the shipped one is what
    // gets moved.
    setUp->cpIcon = *beacon;
    startRules();
    frame(10);
    EXPECT_EQ(rules->checkpointCount, 1);
    // The second checkpoint's place. Reaching the first moved the marker there from on top of the
    // car.
    EXPECT_EQ(beacon->transform().position(), glm::vec3(0.0f, 0.0f, 60.0f));
    // These frames let the exit arrive. Until then the marker is not armed, and its return to the
    // car would not count.
    frame(10);
    EXPECT_TRUE(beacon->getComponent<CheckpointPoint>()->next) << "moving away is the car leaving";
    for (int reached = 2; reached <= 3; ++reached) {
        beacon->transform().setPosition({0.0f, 0.0f, 0.0f});  // the car arrives at the next one
        frame(10);
        EXPECT_EQ(rules->checkpointCount, reached);
    }
    EXPECT_FALSE(beacon->activeSelf());
    EXPECT_TRUE(panelShown(3));
    // A bonus of 50 plus three checkpoints at 10 each.
    EXPECT_EQ(record->playerCoin, 80);
}

TEST_F(SensorContentTest, EveryPlayerCarCarriesTheCollisionSensor) {
    makeRuntime();
    auto cars = runtime->assets().load<PlayerCars>("assets/PlayerCars.json");
    ASSERT_TRUE(cars);
    ASSERT_FALSE(cars->cars.empty());
    for (int i = 0; i < static_cast<int>(cars->cars.size()); ++i) {
        auto merged = cars->carTemplate(i, "Car");
        ASSERT_TRUE(merged) << i;
        int sensors = 0;
        for (const auto& component : merged->root["components"])
            if (component.value("type", "") == "CarCollision") ++sensors;
        // Counted in the merged template, so a car that lacks the sensor or has it twice fails
        // under its index.
        EXPECT_EQ(sensors, 1) << i;
    }
}

TEST_F(SensorContentTest, DrivingIntoAnObstacleEndsACareerLevelAsACrash) {
    buildScene();
    // The car built in code has no collision sensor, so the test adds one before driving.
    carObject->addComponent<CarCollision>();
    engine::Object& bollard = runtime->createObject("Bollard");
    // The hit counts because of this tag; an untagged obstacle would not end the level.
    bollard.tag = "Engel";
    bollard.transform().setPosition({0.0f, 1.0f, 12.0f});
    // 2 m high and centred at y = 1, so it stands on the ground, with its near face at z = 11.5 in
    // the car's path.
    bollard.addComponent<engine::Collider>().size = {3.0f, 2.0f, 1.0f};
    startRules();
    car->setThrottleInput(1.0f);
    runSeconds(4.0);
    EXPECT_TRUE(rules->isCarHit);
    EXPECT_TRUE(panelShown(1));
    EXPECT_EQ(ui->gameOverReason->text, "You crashed!");
}

}  // namespace
}  // namespace game::testing
