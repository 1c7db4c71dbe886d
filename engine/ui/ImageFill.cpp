/*
 * Works out which quads of a unit square stay visible at a given fill amount. A radial fill is
 * built quarter by quarter: each quarter's shape is computed as if it lay top right, then turned
 * clockwise into its place. A non-finite amount counts as zero, while an unfilled picture ignores
 * the amount.
 */
#include "engine/ui/ImageFill.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

using Piece = std::array<glm::vec2, 4>;

// The top-right quarter (from twelve to three o'clock) swept `degrees` (0..90), about (0.5, 0.5).
Piece topRightSweep(float degrees) {
    const glm::vec2 c{0.5f, 0.5f}, top{0.5f, 1.0f}, corner{1.0f, 1.0f}, right{1.0f, 0.5f};
    if (degrees >= 90.0f) return {c, top, corner, right};
    float a = degrees * kPi / 180.0f;
    if (degrees <= 45.0f) {
        // The sweep's edge still meets the top side here: 30 degrees gives x = 0.5 + 0.5 * 0.577,
        // about 0.79. The point is repeated because a piece needs four corners.
        glm::vec2 hit{0.5f + 0.5f * std::tan(a), 1.0f};
        return {c, top, hit, hit};
    }
    glm::vec2 hit{1.0f, 0.5f + 0.5f * std::tan(kPi / 2.0f - a)};
    return {c, top, corner, hit};
}

// A quarter turn clockwise about the centre, y up.
glm::vec2 turnClockwise(glm::vec2 p, int quarters) {
    glm::vec2 d = p - glm::vec2(0.5f);
    for (int i = 0; i < quarters; ++i) d = {d.y, -d.x};
    return d + glm::vec2(0.5f);
}
}  // namespace

std::vector<Piece> fillPieces(FillMethod method, float fillAmount) {
    float amount = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f;
    switch (method) {
        case FillMethod::None:
            return {Piece{glm::vec2{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
        case FillMethod::Horizontal:
            if (amount <= 0.0f) return {};
            return {Piece{glm::vec2{0, 0}, {0, 1}, {amount, 1}, {amount, 0}}};
        case FillMethod::Radial360: {
            std::vector<Piece> out;
            float sweep = amount * 360.0f;
            for (int q = 0; q < 4; ++q) {
                // Each quarter takes at most 90 degrees of what is left: an amount of 0.375 sweeps
                // 135, so the quarters get 90 and 45 and the third ends the loop.
                float part = std::clamp(sweep - q * 90.0f, 0.0f, 90.0f);
                if (part <= 0.0f) break;
                Piece piece = topRightSweep(part);
                for (auto& p : piece) p = turnClockwise(p, q);
                out.push_back(piece);
            }
            return out;
        }
    }
    return {};
}

}  // namespace engine
