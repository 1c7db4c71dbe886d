#pragma once

#include <string_view>

namespace engine {

// The classic Penner easing curves. Every curve maps 0 to 0 and 1 to 1; back and elastic
// leave [0, 1] in between on purpose (overshoot), bounce never does.
enum class EaseCurve {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCurveCount = static_cast<int>(EaseCurve::InOutBounce) + 1;

// Progress t is clamped to [0, 1] first, so a late frame never extrapolates a curve.
float ease(EaseCurve curve, float t);

// Names as content files write them: "linear", "inQuad", "outBack", "inOutBounce", ...
std::string_view easeName(EaseCurve curve);
// False (out untouched) for an unknown name.
bool parseEase(std::string_view name, EaseCurve& out);

}  // namespace engine
