/*
 * Checks drift counting without a scene, one frame call at a time with a chosen skid ratio, and
 * the label text made from the count. A drifting frame earns one point and adds 10 to tempDrift,
 * while a frame without drift puts tempDrift back to 0 and asks for the label to shrink. The count
 * carries over between calls, so each counting test makes its own counter.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "game/driving/DriftCounter.h"

namespace game {
namespace {

TEST(DriftCounter, TenFramesCountQuietlyTheEleventhShowsAndOneBreakStartsOver) {
    DriftCounter counter;
    int points = 0;
    for (int f = 1; f <= 10; ++f) {
        const DriftFrame out = counter.frame(0.9f);
        points += out.pointsEarned;
        EXPECT_FALSE(out.showText) << f;
        EXPECT_FALSE(out.grow) << f;
        EXPECT_FALSE(out.shrink) << f;
    }
    EXPECT_EQ(points, 10);
    EXPECT_EQ(counter.tempDrift(), 100);

    const DriftFrame eleventh = counter.frame(0.9f);
    EXPECT_EQ(eleventh.pointsEarned, 1);
    EXPECT_TRUE(eleventh.showText);
    EXPECT_TRUE(eleventh.grow);
    EXPECT_EQ(counter.tempDrift(), 110);
    EXPECT_EQ(driftLabel(0, counter.tempDrift()), "Drifting: 110");

    const DriftFrame pause = counter.frame(0.0f);
    EXPECT_EQ(pause.pointsEarned, 0);
    EXPECT_TRUE(pause.shrink);
    EXPECT_FALSE(pause.grow);
    EXPECT_EQ(counter.tempDrift(), 0);
    // Counting resumes at 10, not 120: nothing of the broken drift is kept.
    counter.frame(0.9f);
    EXPECT_EQ(counter.tempDrift(), 10);
}

struct RatioCase {
    // Used as the test's name suffix, so it must be unique and hold only characters that gtest
    // accepts in names.
    const char* name;
    float skidRatio;
    bool drifting;
};

class DriftRatioTest : public ::testing::TestWithParam<RatioCase> {};

TEST_P(DriftRatioTest, OnlyARatioAboveSevenTenthsDrifts) {
    DriftCounter counter;
    counter.frame(1.0f);  // a drift under way, so a non-drifting frame visibly resets it
    const DriftFrame out = counter.frame(GetParam().skidRatio);
    EXPECT_EQ(out.pointsEarned, GetParam().drifting ? 1 : 0);
    EXPECT_EQ(out.shrink, !GetParam().drifting);
    // The opening frame left 10, so a second drifting frame makes 20.
    EXPECT_EQ(counter.tempDrift(), GetParam().drifting ? 20 : 0);
}

// NaN compares false with every number, so it must end a drift; infinity lies above the limit and
// counts.
INSTANTIATE_TEST_SUITE_P(Ratios, DriftRatioTest,
                         ::testing::Values(RatioCase{"Zero", 0.0f, false}, RatioCase{"ExactlySevenTenths", 0.7f, false},
                                           RatioCase{"JustAbove", 0.7001f, true}, RatioCase{"FourWheels", 4.0f, true},
                                           RatioCase{"NotANumber", std::nanf(""), false},
                                           RatioCase{"Infinite", INFINITY, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DriftLabel, LanguageZeroIsEnglishAnyOtherChinese) {
    EXPECT_EQ(driftLabel(0, 110), "Drifting: 110");
    EXPECT_EQ(driftLabel(1, 120), "漂移: 120");
    // The figure is printed as given, even when it is no multiple of ten.
    EXPECT_EQ(driftLabel(-3, 5), "漂移: 5");
}

}  // namespace
}  // namespace game
