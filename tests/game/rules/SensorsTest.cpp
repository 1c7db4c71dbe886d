/*
 * Checks each sensor on its own by sending it trigger and contact events directly, without waiting
 * for physics. A test starts a level, adds a sensor, sends the player's car or a traffic car in
 * and out, and reads the referee, the interface or a static flag. Sensors act within the event, so
 * many checks need no frame; one is run where the referee or the interface has to respond. Several
 * sensors remove themselves when used, which is why tests keep the owning object and not the
 * component.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/rules/ArrowAnimation.h"
#include "game/rules/CarCollision.h"
#include "game/rules/CheckpointPoint.h"
#include "game/rules/FreeIconGames.h"
#include "game/rules/FreeManager.h"
#include "game/rules/LightGreen.h"
#include "game/rules/LightRed.h"
#include "game/rules/MoveForward.h"
#include "game/rules/MoveLeft.h"
#include "game/rules/MoveRight.h"
#include "game/rules/OnOffObject.h"
#include "tests/game/rules/RulesFixture.h"

namespace game::testing {
namespace {

using GameType = GameMode::GameType;

// The sensors are told of the car the way the physics step tells them: an enter or exit with
// the other object.
class SensorsTest : public RulesTest {
protected:
    engine::Object* traffic = nullptr;

    // Hides the fixture's version in order to add a traffic car, which has to be made again for
    // each new runtime.
    void startLevel(const LevelDef& def = {}) {
        RulesTest::startLevel(def);
        traffic = &runtime->createObject("TrafficCar");
        traffic->tag = "TrafficCar";
    }
    template <class T>
    T& sensor(const std::string& name = "Sensor") {
        // Creating a road or bay sensor clears its static flag, so a test must make its sensors
        // before it raises flags.
        return runtime->createObject(name).addComponent<T>();
    }
    void enter(engine::Component& s, engine::Object* other = nullptr) {
        // Stands for the player's car unless another object is given.
        runtime->sendTriggerEnter(s.object(), other ? *other : *carObject);
    }
    void exit(engine::Component& s, engine::Object* other = nullptr) {
        runtime->sendTriggerExit(s.object(), other ? *other : *carObject);
    }
    // Takes the object for sensors that remove themselves, since a reference to the component
    // would dangle after the first event.
    void enter(engine::Object& o) { runtime->sendTriggerEnter(o, *carObject); }
    void exit(engine::Object& o) { runtime->sendTriggerExit(o, *carObject); }
};

TEST_F(SensorsTest, AGreenLightCountsOnceAndTheSensorRemovesItself) {
    startLevel();
    // The object is fetched before the event, while the component still exists.
    engine::Object& line = sensor<LightGreen>().object();
    enter(line);
    EXPECT_EQ(rules->trafficLightCount, 1);
    EXPECT_FALSE(line.getComponent<LightGreen>());
    EXPECT_FALSE(line.isDestroyed()) << "the component goes, not its object";
    // Driving over the line again finds no sensor, so the count stays at one.
    exit(line);
    enter(line);
    EXPECT_EQ(rules->trafficLightCount, 1);
}

TEST_F(SensorsTest, ARedLightIsRunOnceAndEndsTheCareerLevel) {
    startLevel();
    engine::Object& line = sensor<LightRed>().object();
    enter(line);
    EXPECT_TRUE(rules->isRedLight);
    EXPECT_FALSE(line.getComponent<LightRed>());
    // The sensor only raises the flag; the referee turns it into a failure on its next frame.
    frame();
    EXPECT_TRUE(panelShown(1));
    EXPECT_EQ(rules->outcome().reasonKey, "redLight");
}

TEST_F(SensorsTest, LeavingTheRoadOnceEndsTheLevelEvenBackOnTheRoad) {
    startLevel();
    RoadCheck& verge = sensor<RoadCheck>();
    enter(verge);
    // Coming back does not lower the flag, so the frame below still finds the car off the road.
    exit(verge);
    EXPECT_TRUE(RoadCheck::outOfRoad);
    frame();
    EXPECT_TRUE(panelShown(1));
    EXPECT_EQ(ui->gameOverReason->text, "You left the road!");
    // Creating any road sensor resets the shared flag, which is how a later level avoids
    // inheriting it.
    sensor<RoadCheck>("NextLevelsVerge");
    EXPECT_FALSE(RoadCheck::outOfRoad) << "a new road sensor starts the flag afresh";
}

TEST_F(SensorsTest, TheBaySensorsFollowTheCarInAndOut) {
    startLevel();
    TriggerFront& front = sensor<TriggerFront>("Front");
    TriggerBack& back = sensor<TriggerBack>("Back");
    enter(front);
    EXPECT_TRUE(TriggerFront::isColliding);
    // Each end has a flag of its own, so entering one leaves the other alone.
    EXPECT_FALSE(TriggerBack::isColliding);
    enter(back);
    EXPECT_TRUE(TriggerBack::isColliding);
    exit(front);
    EXPECT_FALSE(TriggerFront::isColliding);
    exit(back);
    EXPECT_FALSE(TriggerBack::isColliding);
    enter(front);
    enter(back);
    // Both flags are up at this point, and each new sensor lowers the one for its own end without
    // any car leaving.
    sensor<TriggerFront>("AnotherFront");
    sensor<TriggerBack>("AnotherBack");
    EXPECT_FALSE(TriggerFront::isColliding);
    EXPECT_FALSE(TriggerBack::isColliding);
}

TEST_F(SensorsTest, OnlyThePlayersCarSetsASensor) {
    // Checkpoint mode, so that a marker wrongly set off by traffic would show in the count.
    startLevel({.mode = GameType::Checkpoint});
    LightGreen& green = sensor<LightGreen>("Green");
    LightRed& red = sensor<LightRed>("Red");
    RoadCheck& verge = sensor<RoadCheck>("Verge");
    TriggerFront& front = sensor<TriggerFront>("Front");
    MoveLeft& left = sensor<MoveLeft>("Left");
    CheckpointPoint& point = runtime->createObject("Point").addComponent<CheckpointPoint>();
    for (engine::Component* s : std::initializer_list<engine::Component*>{&green, &red, &verge, &front, &left, &point})
        enter(*s, traffic);
    EXPECT_EQ(rules->trafficLightCount, 0);
    EXPECT_FALSE(rules->isRedLight);
    EXPECT_FALSE(RoadCheck::outOfRoad);
    EXPECT_FALSE(TriggerFront::isColliding);
    // Still unspent, so the zone can raise its prompt when the player arrives.
    EXPECT_TRUE(left.once);
    EXPECT_FALSE(ui->isLeftImageOn);
    EXPECT_TRUE(point.next);
    EXPECT_EQ(rules->checkpointCount, 0);
    EXPECT_TRUE(runtime->findObject("Green")->getComponent<LightGreen>()) << "still waiting for the player";
    // Raised by the player first, as the traffic car's exit would prove nothing on a flag that is
    // already down.
    enter(front);
    exit(front, traffic);
    EXPECT_TRUE(TriggerFront::isColliding) << "a traffic car leaving does not clear the player's flag";
}

TEST_F(SensorsTest, ATurnZoneShowsItsPromptOnceAndGoesWhenTheCarLeaves) {
    for (const bool leftTurn : {true, false}) {
        startLevel();
        engine::Component& zone =
            leftTurn ? static_cast<engine::Component&>(sensor<MoveLeft>()) : sensor<MoveRight>();
        // Kept because the zone component is gone by the final check.
        engine::Object& zoneObject = zone.object();
        // A reference to the interface's own flag, so each later check sees its current value.
        bool& shown = leftTurn ? ui->isLeftImageOn : ui->isRightImageOn;
        enter(zone);
        EXPECT_TRUE(shown) << leftTurn;
        // The left prompt is the shared arrow turned half round.
        if (leftTurn) EXPECT_FLOAT_EQ(ui->moveRightLeftRect->object().transform().eulerDegrees().y, 180.0f);
        // The driver answers with the matching signal: one point, the prompt answered.
        leftTurn ? ui->SignalLeft() : ui->SignalRight();
        // The answer is scored in a frame, not in the button call itself.
        frame();
        EXPECT_EQ(rules->signalCount, 1);
        EXPECT_FALSE(shown);
        // Another of the car's colliders reporting in does not raise the prompt again.
        enter(zone);
        frame();
        EXPECT_FALSE(shown) << leftTurn;
        EXPECT_EQ(rules->signalCount, 1);
        // The zone component lives until this event, so it can still be passed here.
        exit(zone);
        EXPECT_FALSE(ui->isLeftImageOn);
        EXPECT_FALSE(ui->isRightImageOn);
        EXPECT_FALSE(zoneObject.getComponent<MoveLeft>() || zoneObject.getComponent<MoveRight>())
            << "the zone is gone once the car has left it";
    }
}

TEST_F(SensorsTest, ASignalAfterLeavingATurnZoneScoresNothing) {
    startLevel();
    MoveLeft& zone = sensor<MoveLeft>();
    enter(zone);
    // Leaving takes the prompt down, so the signal given next answers nothing and earns no point.
    exit(zone);
    ui->SignalLeft();
    frame(3);
    EXPECT_EQ(rules->signalCount, 0);
}

TEST_F(SensorsTest, TheGoStraightPromptShowsInsideItsZoneOnly) {
    startLevel();
    MoveForward& zone = sensor<MoveForward>();
    engine::Object& zoneObject = zone.object();
    enter(zone);
    // Half a second is enough for the prompt to slide from 100 to -10, and the same again brings
    // it back.
    runSeconds(0.5);
    EXPECT_FLOAT_EQ(ui->moveForwardRect->anchoredPosition.y, -10.0f);
    exit(zone);
    runSeconds(0.5);
    EXPECT_FLOAT_EQ(ui->moveForwardRect->anchoredPosition.y, 100.0f);
    EXPECT_FALSE(zoneObject.getComponent<MoveForward>());
}

TEST_F(SensorsTest, SceneryZonesSwitchObjectsAndLeavingDoesNotBringBackWhatWentOff) {
    startLevel();
    engine::Object& wall = runtime->createObject("Wall");
    engine::Object& gate = runtime->createObject("Gate");
    // Starts switched off, so that the zone switching it on can be seen.
    gate.setActive(false);
    OnOffObject& zone = sensor<OnOffObject>("Tunnel");
    zone.disableObjects = {engine::Handle<engine::Object>(wall)};
    zone.enableObjects = {engine::Handle<engine::Object>(gate)};
    enter(zone);
    EXPECT_FALSE(wall.activeSelf());
    EXPECT_TRUE(gate.activeSelf());
    // The log line carries the name of the zone's object, not of the things it switched.
    EXPECT_TRUE(logged("disabled: Tunnel"));
    exit(zone);
    EXPECT_FALSE(gate.activeSelf());
    // Leaving undoes only the enabling: the gate goes off again, and the wall stays off.
    EXPECT_FALSE(wall.activeSelf());
    EXPECT_TRUE(logged("enabled: Tunnel"));
}

TEST_F(SensorsTest, AMarkerCountsOnceUntilTheCarHasLeftIt) {
    // With three checkpoints the second count does not finish the run.
    startLevel({.mode = GameType::Checkpoint, .checkpoints = 3});
    CheckpointPoint& point = marker->addComponent<CheckpointPoint>();
    enter(point);
    EXPECT_EQ(rules->checkpointCount, 1);
    EXPECT_FALSE(point.next);
    // The car has not left yet, so next is still false and a second report, as from another of its
    // colliders, is ignored.
    enter(point);
    EXPECT_EQ(rules->checkpointCount, 1);
    exit(point);
    EXPECT_TRUE(point.next);
    enter(point);
    EXPECT_EQ(rules->checkpointCount, 2);
}

TEST_F(SensorsTest, TheMarkerTurnsOnceEveryTwoAndAHalfSeconds) {
    startLevel();
    engine::Object& beacon = runtime->createObject("Beacon");
    beacon.addComponent<CheckpointPoint>();
    // The forward vector starts along +z, so x nears 1 in size at a quarter turn and z is -1 at
    // half.
    const auto yaw = [&] { return beacon.transform().forward(); };
    // Rounds to 38 frames, about 91 degrees, and the tolerance takes up the difference. After all
    // three runs 151 frames have passed, about 362 degrees.
    runSeconds(0.625);  // a quarter turn
    EXPECT_NEAR(std::abs(yaw().x), 1.0f, 0.02f);
    runSeconds(0.625);  // half
    EXPECT_NEAR(yaw().z, -1.0f, 0.02f);
    runSeconds(1.25);  // whole, and on again from the start
    EXPECT_NEAR(yaw().z, 1.0f, 0.02f);
    // Frames go on while game time stands still, so the marker must hold its angle.
    runtime->time().timeScale = 0.0f;
    frame(60);
    EXPECT_NEAR(yaw().z, 1.0f, 0.02f) << "the spin runs on game time";
}

TEST_F(SensorsTest, AGuideArrowBobsItsFirstChildAndGoesWhenReached) {
    startLevel();
    engine::Object& arrow = runtime->createObject("Arrow");
    engine::Object& mesh = runtime->createObject("Mesh", &arrow);
    runtime->createObject("Second", &arrow);
    // Added after the children, because it takes its first child while being added.
    ArrowAnimation& animation = arrow.addComponent<ArrowAnimation>();
    EXPECT_EQ(animation.childMesh.get(), &mesh);
    runSeconds(0.5);
    EXPECT_NEAR(mesh.transform().localPosition.y, 0.75f, 0.03f);
    runSeconds(0.5);
    // The top of the bob, 1.5 m after one second. Another second brings the mesh back to its
    // starting height.
    EXPECT_NEAR(mesh.transform().localPosition.y, 1.5f, 0.03f);
    runSeconds(1.0);
    EXPECT_NEAR(mesh.transform().localPosition.y, 0.0f, 0.03f);
    enter(animation, traffic);
    EXPECT_FALSE(arrow.isDestroyed());
    enter(animation);
    EXPECT_TRUE(arrow.isDestroyed());
    // The runtime has to go on without trouble once the arrow has been removed.
    frame(5);
}

TEST_F(SensorsTest, AHitCountsAsACrashInCareerOnly) {
    // Only career mode counts hits, and there only those on the two tags in the first row. The
    // other rows vary either the tag or the mode.
    const struct {
        GameType mode;
        const char* tag;
        bool crash;
    } cases[] = {
        {GameType::Career, "Engel", true},          {GameType::Career, "TrafficCar", true},
        {GameType::Career, "Untagged", false},      {GameType::Career, "Player", false},
        {GameType::Checkpoint, "TrafficCar", false}, {GameType::Drift, "Engel", false},
        {GameType::Free, "TrafficCar", false},
    };
    for (const auto& c : cases) {
        startLevel({.mode = c.mode});
        carObject->addComponent<CarCollision>();
        engine::Object& other = runtime->createObject("Other");
        other.tag = c.tag;
        // The flag is read straight after the contact, before any frame could end the level.
        runtime->sendContactBegin(*carObject, other);
        EXPECT_EQ(rules->isCarHit, c.crash) << GameMode::NameOf(c.mode) << " " << c.tag;
    }
}

TEST_F(SensorsTest, APlaySpotShowsFreeModesPlayButton) {
    startLevel({.mode = GameType::Free});
    engine::Object& spots = runtime->createObject("FreeGames");
    // This first child has no button, so the manager must find the one on its second.
    engine::Object& label = runtime->createObject("Label", &spots);
    label.addComponent<engine::Text>();
    engine::Object& play = runtime->createObject("Play", &spots);
    auto& button = play.addComponent<engine::Button>();
    FreeManager& manager = spots.addComponent<FreeManager>();
    FreeIconGames& spot = sensor<FreeIconGames>("Spot");
    // The manager hides the button in this frame, so it has to run before a spot is entered.
    frame();
    EXPECT_EQ(manager.playButton.get(), &button);
    EXPECT_EQ(manager.currentCar.get(), car);
    EXPECT_FALSE(play.activeSelf()) << "hidden until the car is on a spot";
    enter(spot);
    EXPECT_TRUE(play.activeSelf());
    button.click();  // starts nothing
    exit(spot);
    EXPECT_FALSE(play.activeSelf());

    engine::Object& another = runtime->createObject("MoreGames");
    another.addComponent<FreeManager>();
    // A second manager removes its object while being added, and the first stays the shared one.
    EXPECT_TRUE(another.isDestroyed());
    EXPECT_EQ(FreeManager::Instance(), &manager);
}

TEST_F(SensorsTest, APlaySpotWithoutAManagerDoesNothing) {
    startLevel({.mode = GameType::Free});
    FreeIconGames& spot = sensor<FreeIconGames>("Spot");
    // Both events must pass without a manager to talk to, and neither may create one.
    enter(spot);
    exit(spot);
    EXPECT_FALSE(FreeManager::Instance());
}

}  // namespace
}  // namespace game::testing
