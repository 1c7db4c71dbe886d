/*
 * Runs the slide, hide and scale helpers on objects made in the fixture's runtime and checks where
 * each object ends up and whether it is still active. The slides and scales only start a motion,
 * so those tests call the helper, let frames pass and then read the result. HideObjects acts at
 * once and is checked right after the call.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "game/shared/Utilities.h"
#include "tests/game/flow/GameFixture.h"

namespace game::testing {
namespace {

class UtilitiesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeRuntime();
    }
    // Makes an object with a rect at the given x. The runtime owns both, so the reference is good
    // only until the object is destroyed.
    engine::RectTransform& rect(const std::string& name, float x = 0.0f, bool active = true) {
        engine::Object& o = runtime->createObject(name);
        auto& r = o.addComponent<engine::RectTransform>();
        r.anchoredPosition.x = x;
        o.setActive(active);
        return r;
    }
};

TEST_F(UtilitiesTest, TheSlidesTakeTheirTimeAndTheOutSlidesDeactivateOnArrival) {
    struct Case {
        void (*move)(engine::RectTransform&, float);
        float seconds;
        // The active state expected right after the call, for an object that was inactive before
        // it.
        bool activatesFirst;
        bool deactivatesAtEnd;
    };
    const Case cases[] = {{Utilities::MoveX, 0.4f, false, false},
                          {Utilities::MoveXOut, 0.4f, false, true},
                          {Utilities::MoveXLinear, 0.5f, true, false},
                          {Utilities::MoveXLinearOut, 0.5f, false, true},
                          {Utilities::MoveXEase, 0.4f, true, false}};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(index++));
        engine::RectTransform& r = rect("Panel", 1000.0f, false);
        c.move(r, 0.0f);
        EXPECT_EQ(r.object().activeSelf(), c.activatesFirst);
        r.object().setActive(true);  // tweens run whatever the activity; look at the motion
        // Stops three frames short of arrival, and the five frames below pass it: a 0.4 second
        // slide lasts 24 frames and is looked at after 21 and 26.
        frame(int(c.seconds * 60.0f) - 3);
        EXPECT_NE(r.anchoredPosition.x, 0.0f);
        EXPECT_TRUE(r.object().activeSelf());
        frame(5);
        EXPECT_FLOAT_EQ(r.anchoredPosition.x, 0.0f);
        EXPECT_EQ(r.object().activeSelf(), !c.deactivatesAtEnd);
    }
}

TEST_F(UtilitiesTest, HideOtherButtonsBringsOneInAndSlidesOnlyTheOtherFirstThreeOut) {
    // The fourth rect waits at 5, neither of the two slide ends, so any movement of it would show.
    std::vector<engine::Handle<engine::RectTransform>> rects{&rect("Rims", 0.0f), &rect("Colors", 1000.0f, false),
                                                             &rect("Upgrades", 0.0f), &rect("RimMarker", 5.0f)};
    Utilities::HideOtherButtons(1, rects);
    EXPECT_TRUE(rects[1]->object().activeSelf());
    seconds(0.45f);
    EXPECT_FLOAT_EQ(rects[1]->anchoredPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(rects[0]->anchoredPosition.x, 1000.0f);
    EXPECT_FLOAT_EQ(rects[2]->anchoredPosition.x, 1000.0f);
    EXPECT_FALSE(rects[0]->object().activeSelf());
    EXPECT_FALSE(rects[2]->object().activeSelf());
    EXPECT_FLOAT_EQ(rects[3]->anchoredPosition.x, 5.0f);
    EXPECT_TRUE(rects[3]->object().activeSelf());
}

TEST_F(UtilitiesTest, HideButtonsForBackLeavesInactivePanelsWhereTheyAre) {
    // All three start at 0, so only the active state can explain why one slides out and the others
    // stay.
    std::vector<engine::Handle<engine::RectTransform>> rects{&rect("Rims", 0.0f, false), &rect("Colors", 0.0f),
                                                             &rect("Upgrades", 0.0f, false)};
    Utilities::HideButtonsForBack(rects);
    seconds(0.45f);
    EXPECT_FLOAT_EQ(rects[0]->anchoredPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(rects[1]->anchoredPosition.x, 1000.0f);
    EXPECT_FALSE(rects[1]->object().activeSelf());
    EXPECT_FLOAT_EQ(rects[2]->anchoredPosition.x, 0.0f);
}

TEST_F(UtilitiesTest, HideObjectsStopsAtTheEndOfAShortSecondArray) {
    std::vector<engine::Handle<engine::Object>> front, rear;
    for (int i = 0; i < 3; ++i) front.emplace_back(&runtime->createObject("F" + std::to_string(i)));
    rear.emplace_back(&runtime->createObject("R0"));
    Utilities::HideObjects(front, rear);
    EXPECT_FALSE(front[0]->activeSelf());
    EXPECT_FALSE(rear[0]->activeSelf());
    // The second front object is hidden although rear has no partner for it; the walk ends there,
    // so the third is never reached.
    EXPECT_FALSE(front[1]->activeSelf());
    EXPECT_TRUE(front[2]->activeSelf());
}

TEST_F(UtilitiesTest, ASlideOfAnObjectDestroyedOnTheWayEndsQuietly) {
    engine::RectTransform& r = rect("Panel", 1000.0f);
    engine::Object& o = r.object();
    Utilities::MoveXLinearOut(r, 0.0f);
    frame(5);
    // Five frames into a slide of 30, the object goes away together with its rect, so neither
    // reference may be used from here on. The wait then runs past the moment when the slide would
    // have arrived and deactivated it.
    runtime->destroy(o);
    seconds(0.6f);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(UtilitiesTest, ScaleObjectReachesItsScaleAndUnScaleReturnsToOne) {
    engine::Object& o = runtime->createObject("Icon");
    Utilities::ScaleObject(o, 2.0f, 3.0f);
    seconds(0.45f);
    // Only x and y are scaled while z stays 1, and the exact comparison requires the tween to land
    // on its target.
    EXPECT_EQ(o.transform().localScale, glm::vec3(2.0f, 3.0f, 1.0f));
    Utilities::UnScale({engine::Handle<engine::Object>(&o)});
    seconds(0.45f);
    EXPECT_EQ(o.transform().localScale, glm::vec3(1.0f));
}

}  // namespace
}  // namespace game::testing
