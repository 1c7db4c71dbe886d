/*
 * Checks ease() against a table of values worked out by hand, then against rules that hold for
 * whole families of curves: symmetry, continuity at the middle, clamping and overshoot. Loops turn
 * the numbers from 0 to kEaseCurveCount into curves, so the enumeration must stay without gaps.
 * The names matter too, since one test picks its curves by the start of their name.
 */
#include "engine/tween/Easing.h"

#include <cmath>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct CurvePoint {
    EaseCurve curve;
    double atHalf;  // closed form evaluated at t = 0.5
};

// Sine at half is sin(pi/4) = sqrt(0.5), and circ is sqrt(1 - 0.5^2) = sqrt(0.75). Both constants
// must stay above kCurves, which reads them while it is initialised, and that happens in order of
// definition.
const double kRootHalf = std::sqrt(0.5);
const double kRootThreeQuarters = std::sqrt(0.75);

// Values at 0.5 worked out by hand from each curve's formula.
const CurvePoint kCurves[] = {
    {EaseCurve::Linear, 0.5},
    {EaseCurve::InQuad, 0.25},        {EaseCurve::OutQuad, 0.75},        {EaseCurve::InOutQuad, 0.5},
    {EaseCurve::InCubic, 0.125},      {EaseCurve::OutCubic, 0.875},      {EaseCurve::InOutCubic, 0.5},
    {EaseCurve::InQuart, 0.0625},     {EaseCurve::OutQuart, 0.9375},     {EaseCurve::InOutQuart, 0.5},
    {EaseCurve::InQuint, 0.03125},    {EaseCurve::OutQuint, 0.96875},    {EaseCurve::InOutQuint, 0.5},
    {EaseCurve::InSine, 1.0 - kRootHalf}, {EaseCurve::OutSine, kRootHalf}, {EaseCurve::InOutSine, 0.5},
    {EaseCurve::InExpo, 0.03125},     {EaseCurve::OutExpo, 0.96875},     {EaseCurve::InOutExpo, 0.5},
    {EaseCurve::InCirc, 1.0 - kRootThreeQuarters}, {EaseCurve::OutCirc, kRootThreeQuarters},
    {EaseCurve::InOutCirc, 0.5},
    // 2.70158 / 8 - 1.70158 / 4, and its mirror
    {EaseCurve::InBack, -0.0876975},  {EaseCurve::OutBack, 1.0876975},   {EaseCurve::InOutBack, 0.5},
    // -2^-5 sin(-5.75 * 2pi/3) = -1/64; 2^-5 sin(4.25 * 2pi/3) + 1 = 1 + 1/64
    {EaseCurve::InElastic, -0.015625}, {EaseCurve::OutElastic, 1.015625}, {EaseCurve::InOutElastic, 0.5},
    // 1 - outBounce(0.5), outBounce(0.5) = 7.5625 (0.5 - 1.5/2.75)^2 + 0.75
    {EaseCurve::InBounce, 0.234375},  {EaseCurve::OutBounce, 0.765625},  {EaseCurve::InOutBounce, 0.5},
};

TEST(Easing, EveryCurveHitsItsEndsAndItsClosedFormAtHalf) {
    ASSERT_EQ(std::size(kCurves), static_cast<size_t>(kEaseCurveCount)) << "a curve is missing from the table";
    for (const CurvePoint& c : kCurves) {
        SCOPED_TRACE(std::string(easeName(c.curve)));
        EXPECT_NEAR(ease(c.curve, 0.0f), 0.0, 1e-6);
        EXPECT_NEAR(ease(c.curve, 1.0f), 1.0, 1e-6);
        EXPECT_NEAR(ease(c.curve, 0.5f), c.atHalf, 2e-6);
    }
}

TEST(Easing, InOutCurvesAreContinuousAtHalf) {
    for (int i = 0; i < kEaseCurveCount; ++i) {
        const auto curve = static_cast<EaseCurve>(i);
        if (easeName(curve).substr(0, 5) != "inOut") continue;
        SCOPED_TRACE(std::string(easeName(curve)));
        // Takes the nearest floats on either side of 0.5, about 0.49999997 and 0.50000006. By the
        // usual circ formula even this tiny step moves the value by about 0.0002, still well
        // inside the tolerance of 0.001.
        const float below = ease(curve, std::nextafter(0.5f, 0.0f));
        const float at = ease(curve, 0.5f);
        const float above = ease(curve, std::nextafter(0.5f, 1.0f));
        // Loose enough for circ, whose tangent is vertical at the seam; a wrong constant in
        // either half jumps by far more.
        EXPECT_NEAR(below, at, 1e-3);
        EXPECT_NEAR(above, at, 1e-3);
        // Ends near the seam sit on either side of the midpoint, as a mirror must.
        EXPECT_NEAR(ease(curve, 0.25f) + ease(curve, 0.75f), 1.0f, 1e-5);
    }
}

TEST(Easing, OutCurvesMirrorTheirInCurves) {
    // Relies on the order of the enumeration: Linear at 0, then each family as in, out, inOut, so
    // the in curves stand at 1, 4, 7 and so on. For quad at t = 0.3 the mirror is 1 - 0.7^2 =
    // 0.51.
    for (int i = 1; i < kEaseCurveCount; i += 3) {
        const auto in = static_cast<EaseCurve>(i);
        const auto out = static_cast<EaseCurve>(i + 1);
        SCOPED_TRACE(std::string(easeName(in)));
        for (float t : {0.1f, 0.3f, 0.7f, 0.9f}) {
            EXPECT_NEAR(ease(out, t), 1.0f - ease(in, 1.0f - t), 1e-5) << "t=" << t;
        }
    }
}

TEST(Easing, ProgressOutsideTheUnitRangeIsClamped) {
    for (int i = 0; i < kEaseCurveCount; ++i) {
        const auto curve = static_cast<EaseCurve>(i);
        EXPECT_EQ(ease(curve, -0.5f), 0.0f) << easeName(curve);
        EXPECT_EQ(ease(curve, 3.0f), 1.0f) << easeName(curve);
        // NaN fails every ordered comparison, so a plain test for t below 0 would let it through;
        // it has to come out as 0 all the same.
        EXPECT_EQ(ease(curve, NAN), 0.0f) << easeName(curve);
    }
}

TEST(Easing, BounceNeverLeavesTheUnitRangeButBackOvershoots) {
    float lowestBack = 0.0f;
    for (int k = 0; k <= 1000; ++k) {
        const float t = static_cast<float>(k) / 1000.0f;
        for (EaseCurve c : {EaseCurve::InBounce, EaseCurve::OutBounce, EaseCurve::InOutBounce}) {
            EXPECT_GE(ease(c, t), -1e-6f);
            EXPECT_LE(ease(c, t), 1.0f + 1e-6f);
        }
        // InBack dips lowest near t = 0.42, at about -0.1. The minimum starts at 0, so a curve
        // that never went below zero would fail the check after the loop.
        lowestBack = std::min(lowestBack, ease(EaseCurve::InBack, t));
    }
    EXPECT_NEAR(lowestBack, -0.1f, 0.01f);
}

TEST(Easing, NamesRoundTrip) {
    for (int i = 0; i < kEaseCurveCount; ++i) {
        const auto curve = static_cast<EaseCurve>(i);
        EaseCurve parsed = EaseCurve::Linear;
        ASSERT_TRUE(parseEase(easeName(curve), parsed)) << easeName(curve);
        EXPECT_EQ(parsed, curve);
    }
    // A name that doesn't parse must leave the output alone. Starting from OutBack, not Linear,
    // shows up a parser that resets it to the first curve. Case counts, so "InBack" is no name.
    EaseCurve untouched = EaseCurve::OutBack;
    EXPECT_FALSE(parseEase("InBack", untouched));
    EXPECT_FALSE(parseEase("", untouched));
    EXPECT_EQ(untouched, EaseCurve::OutBack);
}

}  // namespace
}  // namespace engine
