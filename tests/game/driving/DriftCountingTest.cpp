#include <gtest/gtest.h>

#include <string>

#include "game/driving/ScoreKeeper.h"
#include "game/driving/VehicleAudio.h"
#include "game/rules/GameManager.h"
#include "tests/game/driving/DrivingFixture.h"

namespace game::testing {
namespace {

// The car audio's skid ratio over a real drive would depend on the physics; the test drives it
// through the skid sound's own limits instead: with both limits below zero every wheel counts
// as fully sliding (a ratio of 4), with both far above any sliding none does.
class DriftCountingTest : public DrivingTest {
protected:
    void startIn(GameMode::GameType mode, int language = 0) {
        drivingMode = mode;
        store->setInt("language", language);
        startDriving();
        // The scene's own referee when its type is registered, else one made here.
        referee = GameManager::instance ? GameManager::instance.get()
                                        : &runtime->createObject("Referee").addComponent<GameManager>();
        ASSERT_EQ(GameManager::instance.get(), referee);
        audio = car().object().getComponent<VehicleAudio>();
        ASSERT_TRUE(audio);
        audio->skid.changePerSecond = 1000.0f;  // the ratio reaches its target in one frame
        drifting(false);
        frame();
    }
    void drifting(bool on) {
        audio->skid.lowerSlipMps = on ? -2.0f : 1000.0f;
        audio->skid.upperSlipMps = on ? -1.0f : 2000.0f;
    }
    engine::Text& label() { return *manager().driftText.get(); }
    float labelScale() { return label().object().transform().localScale.x; }

    GameManager* referee = nullptr;
    VehicleAudio* audio = nullptr;
};

TEST_F(DriftCountingTest, ShownFromTheEleventhFrameAndStartedOverByAFrameWithoutDrifting) {
    startIn(GameMode::GameType::Drift);
    ASSERT_TRUE(manager().driftText);
    EXPECT_FLOAT_EQ(labelScale(), 0.0f);

    drifting(true);
    frame(10);
    EXPECT_GT(audio->skidRatio(), 0.7f);
    EXPECT_EQ(referee->driftPoint, 10);
    EXPECT_EQ(audio->tempDrift, 100);
    EXPECT_EQ(label().text, "");
    EXPECT_FLOAT_EQ(labelScale(), 0.0f);

    frame();
    EXPECT_EQ(referee->driftPoint, 11);
    EXPECT_EQ(label().text, "Drifting: 110");
    // Each call starts a half-second tween over from the current scale: a frame of 1/60 s
    // covers a thirtieth of what is left.
    EXPECT_NEAR(labelScale(), 1.0f / 30.0f, 1e-5f);
    frame();
    EXPECT_EQ(label().text, "Drifting: 120");
    EXPECT_NEAR(labelScale(), 1.0f - (29.0f / 30.0f) * (29.0f / 30.0f), 1e-5f);
    const float before = labelScale();

    drifting(false);
    frame();
    EXPECT_EQ(audio->tempDrift, 0);
    EXPECT_EQ(referee->driftPoint, 12) << "the run's points stay";
    EXPECT_NEAR(labelScale(), before * 29.0f / 30.0f, 1e-5f);
    EXPECT_EQ(label().text, "Drifting: 120") << "the shrinking label keeps its figure";

    drifting(true);
    frame();
    EXPECT_EQ(audio->tempDrift, 10);
    EXPECT_EQ(referee->driftPoint, 13);
}

TEST_F(DriftCountingTest, ALongDriftGrowsTheLabelToFullSizeInTheStoredLanguage) {
    startIn(GameMode::GameType::Drift, 1);
    drifting(true);
    runSeconds(3.0);
    EXPECT_EQ(label().text, "漂移: " + std::to_string(audio->tempDrift));
    EXPECT_EQ(audio->tempDrift, 1800);
    EXPECT_NEAR(labelScale(), 1.0f, 0.01f);
    EXPECT_FLOAT_EQ(label().object().transform().localScale.z, 1.0f);
    drifting(false);
    runSeconds(3.0);
    EXPECT_NEAR(labelScale(), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(label().object().transform().localScale.z, 1.0f);
}

// Frames count, not seconds: a paused drift (time scale 0) goes on earning.
TEST_F(DriftCountingTest, FramesCountWhilePaused) {
    startIn(GameMode::GameType::Drift);
    drifting(true);
    frame(3);
    runtime->time().timeScale = 0.0f;
    frame(5);
    EXPECT_EQ(referee->driftPoint, 8);
    EXPECT_EQ(audio->tempDrift, 80);
}

// The points go to the one referee in charge: a second one gives up its object without taking
// charge, and one that is destroyed takes none from that moment, although its memory lives to
// the end of the frame.
TEST_F(DriftCountingTest, PointsGoOnlyToTheRefereeInCharge) {
    startIn(GameMode::GameType::Drift);
    drifting(true);
    runtime->createObject("Second Referee").addComponent<GameManager>();
    frame(3);
    EXPECT_EQ(ScoreKeeper::Of(*runtime), referee);
    EXPECT_EQ(referee->driftPoint, 3);
    EXPECT_EQ(runtime->automation().state()["driftPoint"], 3);

    runtime->destroy(*referee);
    EXPECT_EQ(ScoreKeeper::Of(*runtime), nullptr);
    EXPECT_FALSE(runtime->automation().state().contains("driftPoint"));
    frame(3);
    EXPECT_EQ(ScoreKeeper::Of(*runtime), nullptr);
    EXPECT_EQ(audio->tempDrift, 60) << "the counter on screen goes on without a referee";
}

class DriftOutsideDriftTest : public DriftCountingTest, public ::testing::WithParamInterface<GameMode::GameType> {};

TEST_P(DriftOutsideDriftTest, ChangesNothing) {
    startIn(GetParam());
    drifting(true);
    frame(20);
    EXPECT_GT(audio->skidRatio(), 0.7f);
    EXPECT_EQ(referee->driftPoint, 0);
    EXPECT_EQ(audio->tempDrift, 0);
    EXPECT_EQ(label().text, "");
    EXPECT_FLOAT_EQ(labelScale(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, DriftOutsideDriftTest,
                         ::testing::Values(GameMode::GameType::Career, GameMode::GameType::Checkpoint,
                                           GameMode::GameType::Free),
                         [](const auto& info) { return std::string(GameMode::NameOf(info.param)); });

}  // namespace
}  // namespace game::testing
