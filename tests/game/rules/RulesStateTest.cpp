/*
 * Checks what the automation state tells an outside observer about a level: its outcome, score and
 * rule flags. Each test starts a level, changes the referee or a sensor flag and reads the JSON
 * again, since a snapshot does not follow later changes. Without a referee those fields are
 * absent, not null.
 */
#include <gtest/gtest.h>

#include "tests/game/rules/RulesFixture.h"

namespace game::testing {
namespace {

using GameType = GameMode::GameType;
using Json = nlohmann::ordered_json;

class RulesStateTest : public RulesTest {
protected:
    Json state() { return runtime->automation().state(); }
};

TEST_F(RulesStateTest, ACheckpointRunShowsItsScoreAndCountdownUntilItEnds) {
    startLevel({.mode = GameType::Checkpoint, .is3x = true, .levelBonus = 100, .cpLevelTimeSeconds = 1.0f});
    Json s = state();
    EXPECT_EQ(s["outcome"], Json::parse(R"({"state":"running","panel":0,"reason":null})"));
    // The bonus is tripled before any point is reached, 100 * 3 = 300. One checkpoint makes it
    // (100 + 10) * 3 = 330.
    EXPECT_EQ(s["score"], 300);
    EXPECT_NEAR(s["rules"]["timeLeft"].get<float>(), fill(), 1e-6f);
    EXPECT_TRUE(s["rules"]["updateControl"].get<bool>());
    rules->NextPoint();
    s = state();
    EXPECT_EQ(s["score"], 330);
    EXPECT_EQ(s["rules"]["checkpointCount"], 1);
    // 66 frames against a limit of one second, enough to run the countdown out.
    runSeconds(1.1);
    s = state();
    EXPECT_EQ(s["outcome"], Json::parse(R"({"state":"failure","panel":1,"reason":"timeIsUp"})"));
    EXPECT_EQ(s["rules"]["timeLeft"], 0.0);
    EXPECT_FALSE(s["rules"]["updateControl"].get<bool>());
}

TEST_F(RulesStateTest, ACareerRunReportsItsFlagsAndHasNoCountdown) {
    startLevel({.levelBonus = 40});
    rules->signalCount = 1;
    TriggerFront::isColliding = true;
    Json s = state();
    // 40 for the bonus and 10 for the signal, read without running a frame.
    EXPECT_EQ(s["score"], 50);
    EXPECT_TRUE(s["rules"]["timeLeft"].is_null());
    EXPECT_TRUE(s["rules"]["bayFront"].get<bool>());
    EXPECT_FALSE(s["rules"]["bayBack"].get<bool>());
    EXPECT_EQ(s["rules"]["signalCount"], 1);
    rules->isCarHit = true;
    frame();
    s = state();
    EXPECT_EQ(s["outcome"], Json::parse(R"({"state":"failure","panel":1,"reason":"crashed"})"));
    EXPECT_TRUE(s["rules"]["isCarHit"].get<bool>());
}

TEST_F(RulesStateTest, ASuccessNamesItsPanelAndNoReason) {
    startLevel({.mode = GameType::Drift});
    // Leaves a sliver that the next frame uses up. Running out of time is a success in drift mode,
    // where a checkpoint run would fail.
    rules->timerImg->fillAmount = 0.0001f;
    frame();
    EXPECT_EQ(state()["outcome"], Json::parse(R"({"state":"success","panel":4,"reason":null})"));
}

TEST_F(RulesStateTest, WithoutARefereeTheFieldsAreLeftOut) {
    // Builds everything but the referee, because startRules is not called.
    buildScene();
    const Json s = state();
    EXPECT_FALSE(s.contains("outcome"));
    EXPECT_FALSE(s.contains("score"));
    EXPECT_FALSE(s.contains("rules"));
}

}  // namespace
}  // namespace game::testing
