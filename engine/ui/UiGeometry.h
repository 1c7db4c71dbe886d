#pragma once

#include <array>
#include <glm/glm.hpp>

namespace engine {

// Screen coordinates in the UI are pixels with the origin at the bottom-left corner of the
// window, y up. Windows, touch screens and the automation driver report pointers with the origin
// at the top-left, y down: convert them with screenPointFromTopLeft before they reach the UI.
inline glm::vec2 screenPointFromTopLeft(glm::vec2 topLeftPixels, glm::vec2 screenSizePixels) {
    return {topLeftPixels.x, screenSizePixels.y - topLeftPixels.y};
}
inline glm::vec2 topLeftFromScreenPoint(glm::vec2 screenPixels, glm::vec2 screenSizePixels) {
    return {screenPixels.x, screenSizePixels.y - screenPixels.y};
}

// An axis-aligned rectangle.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Rect intersect(const Rect& o) const { return {glm::max(min, o.min), glm::max(glm::max(min, o.min), glm::min(max, o.max))}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Four screen corners: bottom-left first, then clockwise (top-left, top-right, bottom-right).
using Corners = std::array<glm::vec2, 4>;

// True when p lies inside (or on the edge of) the convex quadrilateral, whichever way it winds.
// A quad squashed to a line (a widget turned edge-on) contains nothing.
bool quadContains(const Corners& quad, glm::vec2 p);
// The axis-aligned box around the corners.
Rect boundsOf(const Corners& quad);

// Where a rectangle sits on the screen: local units (the rectangle's own, origin at its pivot)
// to screen pixels, and the rectangle in those local units.
struct RectFrame {
    glm::mat4 toScreen{1.0f};
    Rect local;

    glm::vec2 toScreenPoint(glm::vec2 localPoint) const {
        glm::vec4 p = toScreen * glm::vec4(localPoint, 0.0f, 1.0f);
        return {p.x, p.y};
    }
    Corners corners() const {
        return {toScreenPoint(local.min), toScreenPoint({local.min.x, local.max.y}), toScreenPoint(local.max),
                toScreenPoint({local.max.x, local.min.y})};
    }
    glm::vec2 screenCenter() const { return toScreenPoint(local.center()); }
};

}  // namespace engine
