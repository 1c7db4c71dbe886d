/*
 * Checks how the referee ends a career level: a still car with both bay flags set is paid, while a
 * crash, a red light or leaving the road fails it. The tests build a level through the fixture,
 * set the referee's counters and the sensors' static flags by hand, run a frame, then read the
 * panels, the record and the stored save. No sensor stands in these scenes, so after start-up a
 * flag keeps the value a test gives it. Order matters: once a frame has ended the level, flags
 * raised later change nothing.
 */
#include <gtest/gtest.h>

#include <climits>

#include "tests/game/rules/RulesFixture.h"

namespace game::testing {
namespace {

class CareerRulesTest : public RulesTest {
protected:
    // The car at rest with its front and back in the bay.
    void standInBay() {
        settleCar();
        // The flags go up last because settling runs three seconds of frames, and a still car with
        // both set would end the level before a test could add a crash.
        TriggerFront::isColliding = TriggerBack::isColliding = true;
    }
};

struct CareerPay {
    // Becomes the test's name suffix, so it must be unique and hold only characters GoogleTest
    // allows in a name.
    const char* what;
    int signals, lights, bonus;
    bool is3x;
    int selected, unlocked;
    int coins;
    // The reward shown as the total, after tripling and the cap. The balance may gain less:
    // INT_MAX - 10 coins plus a reward of 100 gains only 10.
    int paid;
    int unlockedAfter;
};

class CareerPayTest : public CareerRulesTest, public ::testing::WithParamInterface<CareerPay> {};

TEST_P(CareerPayTest, StandingInTheBayPaysAndUnlocksAsTheLevelDeserves) {
    const CareerPay& c = GetParam();
    startLevel({.selectedLevel = c.selected, .unlockedLevel = c.unlocked, .is3x = c.is3x, .coins = c.coins,
                .levelBonus = c.bonus});
    rules->signalCount = c.signals;
    rules->trafficLightCount = c.lights;
    standInBay();
    frame();

    EXPECT_TRUE(panelShown(2));
    EXPECT_FALSE(panelShown(1));
    EXPECT_FALSE(rules->updateControl);
    EXPECT_FALSE(finish->activeSelf());
    // Added in 64 bits because INT_MAX - 10 + 100 would overflow an int before the cap could
    // apply.
    const int expectedCoins = static_cast<int>(std::min<long long>(INT_MAX, static_cast<long long>(c.coins) + c.paid));
    EXPECT_EQ(record->playerCoin, expectedCoins);
    EXPECT_EQ(record->unlockedCareer, c.unlockedAfter);
    EXPECT_EQ(ui->trafficLightTxt->text, std::to_string(c.lights) + " x 10");
    EXPECT_EQ(ui->signalTxt->text, std::to_string(c.signals) + " x 10");
    EXPECT_EQ(ui->totalTxt->text, std::to_string(c.paid));
    // The record as stored, decoded through the save library.
    const GameData stored = storedRecord();
    EXPECT_EQ(stored.playerCoin, expectedCoins);
    EXPECT_EQ(stored.unlockedCareer, c.unlockedAfter);
    // The value buildScene gives the record, which shows that the save also carries fields the
    // payout leaves alone.
    EXPECT_EQ(stored.ownedCarIndex, 2);
    EXPECT_EQ(stored.is3x, c.is3x);
    EXPECT_EQ(rules->gameData, stored);
    // A career success asks for no advert.
    EXPECT_EQ(ADManager::currentAD, ADName::None);
}

// The reward is ten coins for each signal and light plus the bonus, tripled for is3x: (3 + 2) * 10
// + 100 = 150, or 450. A replay, with selected below unlocked, drops the bonus and gives 50.
// Finishing the newest level unlocks the next. Finishing level 5 of 5 writes 6 even over a stored
// 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, CareerPayTest,
    ::testing::Values(
        CareerPay{"NewestLevel", 3, 2, 100, false, 1, 1, 40, 150, 2},
        CareerPay{"NewestLevelTripled", 3, 2, 100, true, 1, 1, 40, 450, 2},
        CareerPay{"ReplayPaysNoBonusAndUnlocksNothing", 3, 2, 100, false, 2, 4, 0, 50, 4},
        CareerPay{"ReplayTripled", 3, 2, 100, true, 2, 4, 0, 150, 4},
        CareerPay{"LastLevel", 0, 0, 100, false, 5, 5, 0, 100, 6},
        CareerPay{"LastLevelAgainStillSetsCountPlusOne", 1, 0, 100, false, 5, 9, 0, 10, 6},
        CareerPay{"BalanceStopsAtTheLargest32BitValue", 0, 0, 100, false, 1, 1, INT_MAX - 10, 100, 2},
        // Tripled, 3,000,000,300 would wrap round to a charge of over a billion coins.
        CareerPay{"AHugeTripledRewardStopsAtTheLargest32BitValue", 100000000, 0, 100, true, 1, 1, 0, INT_MAX, 2}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(CareerRulesTest, TheFirstStillFrameInTheBayCompletes) {
    startLevel();
    settleCar();
    // Guards the rest of the test: if braking had not stopped the car, the level would stay open
    // because of its speed and not because of the missing back flag.
    ASSERT_LT(*rules->carSpeedMps(), GameManager::kStandstillMps);
    TriggerFront::isColliding = true;
    frame(5);
    EXPECT_TRUE(rules->updateControl) << "the back is still outside";
    TriggerBack::isColliding = true;
    frame();
    EXPECT_FALSE(rules->updateControl);
    EXPECT_TRUE(panelShown(2));
}

TEST_F(CareerRulesTest, ACarRollingThroughTheBayDoesNotComplete) {
    // Speed is measured over the ground and must be strictly below 0.01 m/s. Two components of
    // 0.0075 are each under the limit but combine to about 0.0106, so that car is rolling.
    const struct {
        glm::vec3 velocity;
        bool completes;
    } cases[] = {
        {{0.0f, 0.0f, 0.0f}, true},
        {{0.0f, 0.0f, 0.0099f}, true},
        {{0.0f, 0.05f, 0.0f}, true},  // bobbing on its springs is not rolling
        {{0.0075f, 0.0f, 0.0075f}, false},
        {{0.0f, 0.0f, 0.01f}, false},
        {{0.0f, 0.0f, -0.5f}, false},
        {{3.0f, 0.0f, 0.0f}, false},
    };
    startLevel();
    standInBay();
    for (const auto& c : cases) {
        // A success clears the control flag and shows the panel, so both are put back before each
        // case.
        rules->updateControl = true;
        panel(2)->setActive(false);
        setCarVelocity(c.velocity);
        // Called directly because a frame would step the physics and change the velocity just set.
        rules->LevelCompletedCareer();
        EXPECT_EQ(!rules->updateControl, c.completes) << c.velocity.x << " " << c.velocity.z;
        EXPECT_EQ(panelShown(2), c.completes);
    }
}

TEST_F(CareerRulesTest, TheFailureReasonFollowsCrashThenRedLightThenRoad) {
    // When several reasons hold at once the first in this order is reported, so the rows drop them
    // one by one from the front.
    const struct {
        bool hit, red, offRoad;
        const char* key;
        const char* text;
    } cases[] = {
        {true, true, true, "crashed", "You crashed!"},
        {false, true, true, "redLight", "You ran a red light!"},
        {false, false, true, "outOfRoad", "You left the road!"},
        {true, false, false, "crashed", "You crashed!"},
    };
    for (const auto& c : cases) {
        startLevel({.coins = 70});
        rules->isCarHit = c.hit;
        rules->isRedLight = c.red;
        RoadCheck::outOfRoad = c.offRoad;
        frame();
        EXPECT_TRUE(panelShown(1)) << c.key;
        EXPECT_EQ(ui->gameOverReason->text, c.text);
        EXPECT_EQ(rules->outcome().reasonKey, c.key);
        EXPECT_FALSE(rules->updateControl);
        EXPECT_EQ(record->playerCoin, 70);
        EXPECT_FALSE(saved->hasGameData()) << "a failure writes nothing";
        EXPECT_EQ(ADManager::currentAD, ADName::GameCompleteAD);
        EXPECT_TRUE(logged("ShowAD:GameCompleteAD"));
        // The flag is static and outlives the level. Left set, it could fail the next case's level
        // in its opening frame.
        RoadCheck::outOfRoad = false;
        // Without a fresh log and ad state the next case could pass on this one's advert.
        lines.clear();
        ADManager::BeginRun();
    }
}

TEST_F(CareerRulesTest, ACrashWhileStandingInTheBayFailsAndPaysNothing) {
    startLevel({.coins = 70});
    // Had the bay won, the pay would be 2 * 10 + 100 = 120 and the balance 190 instead of 70.
    rules->signalCount = 2;
    standInBay();
    rules->isCarHit = true;
    frame();
    EXPECT_TRUE(panelShown(1));
    EXPECT_FALSE(panelShown(2));
    EXPECT_EQ(record->playerCoin, 70);
    EXPECT_EQ(record->unlockedCareer, 1);
    EXPECT_TRUE(finish->activeSelf());
    EXPECT_FALSE(saved->hasGameData());
    // The car still stands there with both flags set, so a check that went on running would pay
    // now.
    frame(10);
    EXPECT_FALSE(panelShown(2)) << "no check runs once the level has ended";
}

// The bonus is settled at start-up: level 2 with 3 unlocked is a replay and gets 0, while level 3
// with 3 unlocked keeps its 80.
TEST_F(CareerRulesTest, AReplayStartsWithoutTheLevelBonus) {
    startLevel({.selectedLevel = 2, .unlockedLevel = 3, .levelBonus = 80});
    EXPECT_EQ(rules->levelBonus, 0);
    startLevel({.selectedLevel = 3, .unlockedLevel = 3, .levelBonus = 80});
    EXPECT_EQ(rules->levelBonus, 80);
}

TEST_F(CareerRulesTest, StartUpClearsTheBayFlagsAndTakesTheCar) {
    buildScene();
    // Raised between building and starting, since the fixture has already cleared them and only
    // the referee's start can lower them again.
    TriggerFront::isColliding = TriggerBack::isColliding = true;
    RoadCheck::outOfRoad = false;
    startRules();
    EXPECT_FALSE(TriggerFront::isColliding);
    EXPECT_FALSE(TriggerBack::isColliding);
    EXPECT_EQ(rules->carRigidbody.get(), car);
    EXPECT_TRUE(rules->updateControl);
    EXPECT_EQ(rules->outcome().state, LevelOutcome::State::Running);
}

TEST_F(CareerRulesTest, ADisabledRefereeRunsNoChecksEvenWhenEnabledAgain) {
    startLevel();
    rules->setEnabled(false);
    rules->setEnabled(true);
    // Disabling empties the list of checks and enabling does not refill it, so the crash flag
    // below is not acted on.
    EXPECT_TRUE(rules->levelTypeDelegate.empty());
    rules->isCarHit = true;
    frame();
    EXPECT_FALSE(panelShown(1));
    EXPECT_TRUE(rules->updateControl);
}

TEST_F(CareerRulesTest, ASecondRefereeRemovesItsOwnObject) {
    startLevel();
    engine::Object& second = runtime->createObject("Second");
    second.addComponent<GameManager>();
    // The duplicate goes while it is being added, with no frame in between, and the shared
    // instance still points at the first.
    EXPECT_TRUE(second.isDestroyed());
    EXPECT_EQ(GameManager::instance.get(), rules);
}

TEST_F(CareerRulesTest, TheStoredRecordKeepsTheLow8BitsOfItsSmallCounters) {
    startLevel();
    // 258 is 256 + 2 and is stored as 2, 257 becomes 1 and 511 becomes 255. The coin balance keeps
    // its full width.
    record->ownedCarIndex = 258;
    record->unlockedCareer = 257;
    record->unlockedCheckpoint = 511;
    record->playerCoin = 123456;
    rules->Save();
    const GameData stored = storedRecord();
    EXPECT_EQ(stored.ownedCarIndex, 2);
    EXPECT_EQ(stored.unlockedCareer, 1);
    EXPECT_EQ(stored.unlockedCheckpoint, 255);
    EXPECT_EQ(stored.playerCoin, 123456);
}

}  // namespace
}  // namespace game::testing
