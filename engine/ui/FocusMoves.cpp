#include "engine/ui/FocusMoves.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {
constexpr float kSameSpotPixels = 1.0f;  // centres closer than this along the way do not count as "that way"

glm::vec2 directionOf(FocusMove move) {
    switch (move) {
        case FocusMove::Up: return {0.0f, 1.0f};
        case FocusMove::Down: return {0.0f, -1.0f};
        case FocusMove::Left: return {-1.0f, 0.0f};
        default: return {1.0f, 0.0f};
    }
}

// How far the spans of a and b across the direction of travel overlap (negative: a gap).
float sideOverlap(const Rect& a, const Rect& b, glm::vec2 direction) {
    if (direction.x != 0.0f) return std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
    return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
}

// The gap between the facing edges along the direction (0 when they touch or overlap).
float edgeGap(const Rect& from, const Rect& to, glm::vec2 direction) {
    float gap = 0.0f;
    if (direction.x > 0.0f) gap = to.min.x - from.max.x;
    else if (direction.x < 0.0f) gap = from.min.x - to.max.x;
    else if (direction.y > 0.0f) gap = to.min.y - from.max.y;
    else gap = from.min.y - to.max.y;
    return std::max(gap, 0.0f);
}
}  // namespace

int moveFocus(const std::vector<Rect>& rects, int current, FocusMove move) {
    const int count = static_cast<int>(rects.size());
    if (count == 0) return -1;
    if (current < 0 || current >= count) return 0;
    if (move == FocusMove::Next) return (current + 1) % count;
    if (move == FocusMove::Previous) return (current + count - 1) % count;

    const glm::vec2 direction = directionOf(move);
    const Rect& from = rects[static_cast<std::size_t>(current)];
    int best = -1;
    bool bestInLine = false;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < count; ++i) {
        if (i == current) continue;
        const Rect& to = rects[static_cast<std::size_t>(i)];
        const glm::vec2 offset = to.center() - from.center();
        const float along = glm::dot(offset, direction);
        if (along < kSameSpotPixels) continue;
        const bool inLine = sideOverlap(from, to, direction) > 0.0f;
        const float across = std::abs(offset.x * direction.y - offset.y * direction.x);
        // Out of line, only what lies within 45 degrees of the way counts as that way.
        if (!inLine && across > along) continue;
        // In line: the nearest edge wins. Otherwise a step aside costs twice a step ahead.
        const float score = inLine ? edgeGap(from, to, direction) + across * 0.01f : along + 2.0f * across;
        if ((inLine && !bestInLine) || (inLine == bestInLine && score < bestScore)) {
            best = i;
            bestInLine = inLine;
            bestScore = score;
        }
    }
    return best < 0 ? current : best;
}

}  // namespace engine
