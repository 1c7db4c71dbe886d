#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Color.h"
#include "engine/io/Image.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// Screen-space scissor box in pixels; `enabled` false means draw everywhere.
struct ClipRect {
    bool enabled = false;
    Rect pixels;
};

// A textured, tinted convex quadrilateral in screen pixels (origin bottom-left). Corners run
// clockwise; draw it as triangles (0, 1, 2) and (0, 2, 3). A filled image arrives already cut:
// a radial fill is up to four of these, some with two equal corners.
struct UiQuad {
    Corners corners{};
    std::array<glm::vec2, 4> uvs{};  // texture coordinates, v up (0,0 is the picture's bottom-left)
    Color color;                      // the graphic's colour times its button tint
    std::string texture;              // a picture path to load; empty = plain colour
    std::shared_ptr<const Image> picture;  // a picture made at run time (wins over `texture` when set)
    ClipRect clip;
};

// A string for the font layer to lay out inside a rectangle. The rectangle is given by its four
// screen corners; lay the text out in a box of width |corners[3] - corners[0]| and height
// |corners[1] - corners[0]| pixels and map it through that frame (origin at corners[0]).
struct UiTextItem {
    std::string text;
    Corners corners{};
    std::string font;          // empty = the default font chain
    float fontSizePixels = 14.0f;
    bool bestFit = false;      // shrink (down to min) or grow (up to max) so the text fits
    float minSizePixels = 10.0f;
    float maxSizePixels = 40.0f;
    bool wrap = true;          // false: one line per explicit line break, overflowing sideways
    TextAlignment alignment = TextAlignment::UpperLeft;
    Color color;
    ClipRect clip;
};

using UiDrawItem = std::variant<UiQuad, UiTextItem>;

// Text placed in the 3D world, laid out in the object's x-y plane and drawn with the scene's camera.
struct WorldTextItem {
    std::string text;
    glm::mat4 worldMatrix{1.0f};
    float lineHeightMeters = 1.0f;
    TextAlignment anchor = TextAlignment::MiddleCenter;  // which point of the text sits at the origin
    Color color;
    std::string font;
};

// One frame of UI for the renderer: screen items in draw order (first drawn first, later ones
// on top), then the world texts.
struct UiDrawList {
    glm::vec2 screenSize{0.0f};
    std::vector<UiDrawItem> items;
    std::vector<WorldTextItem> worldTexts;

    void clear() {
        items.clear();
        worldTexts.clear();
    }
};

}  // namespace engine
