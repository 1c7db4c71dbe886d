/*
 * Checks the panel animations on a small canvas built in code: CompleteAnimation slides three
 * lines in from the side, with a sound for each when there is an audio source, and TextAnim scales
 * a label in and out. SetUp leaves the panel hidden, so a test adds its components first and sets
 * them going with setActive(true). The outcome is read from the lines' positions and scales after
 * counted frames, and from the audio device's record of played clips.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/driving/CompleteAnimation.h"
#include "game/driving/TextAnim.h"
#include "tests/game/flow/GameFixture.h"

namespace game::testing {
namespace {

// The waiting x of each line, far from the arrival x of 0, so exact comparisons can tell a line
// still waiting from one that has landed.
constexpr float kAsideX = 2000.0f;

// A canvas with one hidden panel built in code: three lines waiting aside and the animation
// components under test, over the real sounds folder.
class PanelAnimationTest : public GameTest {
protected:
    engine::Object* panel = nullptr;
    // Plain pointers to components the runtime owns; once a test destroys a line, its entry must
    // not be read again.
    std::vector<engine::RectTransform*> lines;

    void SetUp() override {
        GameTest::SetUp();
        makeRuntime();
        engine::Object& canvas = runtime->createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        panel = &runtime->createObject("Panel", &canvas);
        panel->addComponent<engine::RectTransform>();
        // Hidden before any animation is added, so that nothing can start until the test shows the
        // panel.
        panel->setActive(false);
        for (int i = 0; i < 3; ++i) {
            engine::Object& line = runtime->createObject("Line" + std::to_string(i), panel);
            auto& rect = line.addComponent<engine::RectTransform>();
            rect.anchoredPosition = {kAsideX, 100.0f - 100.0f * static_cast<float>(i)};
            lines.push_back(&rect);
        }
    }
    // Call it once, before the panel is shown. Without a source the slide must still run, only
    // silently.
    CompleteAnimation& addSlide(bool withSource) {
        if (withSource) panel->addComponent<engine::AudioSource>();
        auto& slide = panel->addComponent<CompleteAnimation>();
        slide.slideClip = "panel_slide";
        for (auto* line : lines) slide.slidingObjects.emplace_back(line);
        return slide;
    }
    std::vector<double> slideSoundTimes() {
        std::vector<double> times;
        // Only one-shot plays of the slide clip count, so other sounds cannot upset the number or
        // spacing of the times.
        for (const auto& played : runtime->service<engine::AudioSystem>()->device().played())
            if (played.clip == "panel_slide" && played.oneShot) times.push_back(played.timeSeconds);
        return times;
    }
};

class SlideTest : public PanelAnimationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SlideTest, LinesArriveOneAfterAnotherThreeTenthsOfASecondApart) {
    const bool withSource = GetParam();
    addSlide(withSource);
    frame(30);
    for (auto* line : lines) EXPECT_EQ(line->anchoredPosition.x, kAsideX) << "nothing moves before the panel shows";

    panel->setActive(true);
    // The frame each line lands on 0; lines keep their height.
    std::vector<int> arrival(lines.size(), -1);
    // Records the first frame on which each x is exactly 0; -1 marks a line that has not landed.
    // The 120 frames are two seconds, ample for waits of 0.6 s in total.
    for (int f = 1; f <= 120; ++f) {
        frame();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (arrival[i] < 0 && lines[i]->anchoredPosition.x == 0.0f) arrival[i] = f;
    }
    ASSERT_GT(arrival[0], 0);
    EXPECT_EQ(arrival[1] - arrival[0], 18);  // 0.3 s at 60 frames a second
    EXPECT_EQ(arrival[2] - arrival[1], 18);
    // The third line was placed at 100 - 200 = -100, so the slide must change x and leave y alone.
    EXPECT_FLOAT_EQ(lines[2]->anchoredPosition.y, -100.0f);

    const std::vector<double> sounds = slideSoundTimes();
    if (withSource) {
        // Stops the test here if a sound is lacking, before the entries are indexed.
        ASSERT_EQ(sounds.size(), lines.size());
        EXPECT_NEAR(sounds[1] - sounds[0], 0.3, 1e-6);
        EXPECT_NEAR(sounds[2] - sounds[1], 0.3, 1e-6);
    } else {
        EXPECT_TRUE(sounds.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(AudioSource, SlideTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "WithSource" : "Silent"; });

TEST_F(PanelAnimationTest, TheSlideWaitsInGameTimeAndRunsOnceForThePanel) {
    addSlide(true);
    panel->setActive(true);
    // Two frames are enough for the first line's sound, so the pause falls into the 0.3 s wait
    // before the second line.
    frame(2);
    runtime->time().timeScale = 0.0f;
    // Two seconds' worth of frames at time scale 0: a wait counted in real time would have ended
    // long ago.
    frame(120);
    EXPECT_EQ(lines[1]->anchoredPosition.x, kAsideX);
    EXPECT_EQ(slideSoundTimes().size(), 1u);
    runtime->time().timeScale = 1.0f;
    frame(60);
    for (auto* line : lines) EXPECT_EQ(line->anchoredPosition.x, 0.0f);
    // Shown again, the panel keeps its lines in place and plays no more slides.
    panel->setActive(false);
    panel->setActive(true);
    frame(60);
    EXPECT_EQ(slideSoundTimes().size(), lines.size());
}

TEST_F(PanelAnimationTest, ADestroyedLineIsSkippedAndTheOthersStillArrive) {
    addSlide(false);
    // The slide's list was filled before this and still has an entry for the line, which it must
    // step over without stopping.
    runtime->destroy(lines[1]->object());
    panel->setActive(true);
    frame(90);
    EXPECT_EQ(lines[0]->anchoredPosition.x, 0.0f);
    EXPECT_EQ(lines[2]->anchoredPosition.x, 0.0f);
}

TEST_F(PanelAnimationTest, TextAnimPopsInWhenShownAndOutWhenHidden) {
    engine::Object& label = lines[0]->object();
    label.transform().localScale = glm::vec3(0.0f);
    label.addComponent<TextAnim>();
    panel->setActive(true);
    // A quarter of a second lands in the middle of the growth; the 20 frames that follow must
    // finish it at exactly 1.
    frame(15);
    const float growing = label.transform().localScale.x;
    EXPECT_GT(growing, 0.0f);
    EXPECT_LT(growing, 1.0f);
    frame(20);
    EXPECT_EQ(label.transform().localScale, glm::vec3(1.0f));

    label.setActive(false);
    // The label is inactive by now, yet its scale must go on falling, so the shrinking cannot
    // depend on the label being active.
    frame(15);
    const float shrinking = label.transform().localScale.x;
    EXPECT_GT(shrinking, 0.0f);
    EXPECT_LT(shrinking, 1.0f);
    // Shown again half way: it grows back from where it was, not from nothing.
    label.setActive(true);
    frame();
    EXPECT_GE(label.transform().localScale.x, shrinking);
    frame(35);
    EXPECT_EQ(label.transform().localScale, glm::vec3(1.0f));
    label.setActive(false);
    frame(35);
    EXPECT_EQ(label.transform().localScale, glm::vec3(0.0f));
}

}  // namespace
}  // namespace game::testing
