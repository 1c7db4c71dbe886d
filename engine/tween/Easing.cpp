/*
 * Computes easing curves and translates between curves and their names. ease() settles both ends
 * first, then picks a formula that only has to hold strictly between 0 and 1. Most families are
 * built from one shape: the out form is the in form turned around, and the in-out form joins two
 * half-size copies at 0.5. The name table is indexed by the enum's value, and both name functions
 * rely on that order.
 */
#include "engine/tween/Easing.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Overshoot of the back curves: about 10 % past the end.
constexpr float kBack = 1.70158f;
// About 2.595. Each half of the in-out curve is drawn at half height, so it must overshoot by
// about 20 % of its half to reach 10 % of the whole.
constexpr float kBackInOut = kBack * 1.525f;

// Four arcs of the same parabola, each moved to its own centre. As n equals d * d, the first
// reaches 1 at t = 1/d. The second is centred on 1.5/d and lifted by 0.75: at either end it adds
// 7.5625 * (0.5/2.75)² = 0.25 and touches 1 again. The later dips are 1/16 and 1/64 deep.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Power curves: the in-out form is the in curve squeezed into the first half and its mirror
// in the second.
float powIn(float t, int power) {
    float r = 1.0f;
    for (int i = 0; i < power; ++i) r *= t;
    return r;
}
// The in curve turned by half a turn: with power 2, t = 0.25 gives 1 - 0.75² = 0.4375.
float powOut(float t, int power) { return 1.0f - powIn(1.0f - t, power); }
float powInOut(float t, int power) {
    return t < 0.5f ? powIn(2.0f * t, power) / 2.0f : 1.0f - powIn(-2.0f * t + 2.0f, power) / 2.0f;
}

// Must follow the order of EaseCurve. A missing entry would still compile and leave an empty name
// at the end.
constexpr std::array<std::string_view, kEaseCurveCount> kNames = {
    "linear",
    "inQuad", "outQuad", "inOutQuad",
    "inCubic", "outCubic", "inOutCubic",
    "inQuart", "outQuart", "inOutQuart",
    "inQuint", "outQuint", "inOutQuint",
    "inSine", "outSine", "inOutSine",
    "inExpo", "outExpo", "inOutExpo",
    "inCirc", "outCirc", "inOutCirc",
    "inBack", "outBack", "inOutBack",
    "inElastic", "outElastic", "inOutElastic",
    "inBounce", "outBounce", "inOutBounce",
};

}  // namespace

float ease(EaseCurve curve, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    // Exact ends matter for the exponential curves, whose formulas miss them: InExpo would give
    // 2^-10, about 0.001, at 0.
    if (t >= 1.0f) return 1.0f;
    switch (curve) {
    case EaseCurve::Linear: return t;
    case EaseCurve::InQuad: return powIn(t, 2);
    case EaseCurve::OutQuad: return powOut(t, 2);
    case EaseCurve::InOutQuad: return powInOut(t, 2);
    case EaseCurve::InCubic: return powIn(t, 3);
    case EaseCurve::OutCubic: return powOut(t, 3);
    case EaseCurve::InOutCubic: return powInOut(t, 3);
    case EaseCurve::InQuart: return powIn(t, 4);
    case EaseCurve::OutQuart: return powOut(t, 4);
    case EaseCurve::InOutQuart: return powInOut(t, 4);
    case EaseCurve::InQuint: return powIn(t, 5);
    case EaseCurve::OutQuint: return powOut(t, 5);
    case EaseCurve::InOutQuint: return powInOut(t, 5);
    case EaseCurve::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case EaseCurve::OutSine: return std::sin(t * kPi / 2.0f);
    case EaseCurve::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case EaseCurve::InExpo: return std::exp2(10.0f * t - 10.0f);
    case EaseCurve::OutExpo: return 1.0f - std::exp2(-10.0f * t);
    case EaseCurve::InOutExpo:
        // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
        return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f
                        : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
    case EaseCurve::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case EaseCurve::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case EaseCurve::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - powIn(-2.0f * t + 2.0f, 2)) + 1.0f) / 2.0f;
    // Below zero until t reaches about 0.63, where the cubic term overtakes the square one.
    case EaseCurve::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case EaseCurve::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case EaseCurve::InOutBack: {
        // Runs from 0 to 2; the second half works with u - 2, which runs from -1 to 0.
        const float u = 2.0f * t;
        return t < 0.5f ? (u * u * ((kBackInOut + 1.0f) * u - kBackInOut)) / 2.0f
                        : ((u - 2.0f) * (u - 2.0f) * ((kBackInOut + 1.0f) * (u - 2.0f) + kBackInOut) + 2.0f) / 2.0f;
    }
    case EaseCurve::InElastic: {
        constexpr float c = 2.0f * kPi / 3.0f;
        // The sine repeats every 0.3 of t. The 10.75 sets its phase so that it is -1 at t = 1, and
        // the leading minus then lands the curve on 1.
        return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c);
    }
    case EaseCurve::OutElastic: {
        constexpr float c = 2.0f * kPi / 3.0f;
        return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * c) + 1.0f;
    }
    case EaseCurve::InOutElastic: {
        constexpr float c = 2.0f * kPi / 4.5f;
        // Shared by both halves. At t = 0.5 it is -1, which gives 0.5 from either side.
        const float s = std::sin((20.0f * t - 11.125f) * c);
        return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * s) / 2.0f
                        : (std::exp2(-20.0f * t + 10.0f) * s) / 2.0f + 1.0f;
    }
    case EaseCurve::InBounce: return 1.0f - outBounce(1.0f - t);
    case EaseCurve::OutBounce: return outBounce(t);
    case EaseCurve::InOutBounce:
        // The first half plays the bounce backwards at half height, the second forwards from 0.5.
        return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enum, which then acts as linear; easeName falls back the
    // same way.
    return t;
}

std::string_view easeName(EaseCurve curve) {
    const int index = static_cast<int>(curve);
    if (index < 0 || index >= kEaseCurveCount) return "linear";
    return kNames[static_cast<size_t>(index)];
}

// Exact match, including case.
bool parseEase(std::string_view name, EaseCurve& out) {
    for (int i = 0; i < kEaseCurveCount; ++i) {
        if (kNames[static_cast<size_t>(i)] == name) {
            out = static_cast<EaseCurve>(i);
            return true;
        }
    }
    return false;
}

}  // namespace engine
