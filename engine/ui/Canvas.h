#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

// The root of a screen-space UI tree. Its rectangles are laid out in canvas units: a screen of
// exactly the reference resolution is one pixel per unit; other screens scale the whole tree by
// scaleFactor(). Canvases are drawn by ascending sortOrder, then in the order they were created.
class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    // 0 keeps the reference width on screen, 1 the reference height; in between the two scales
    // are blended in log space, so a 0.5 canvas on a screen twice as wide and equally tall
    // scales by sqrt(2), not by 1.5.
    float matchWidthOrHeight = 0.0f;
    int sortOrder = 0;

    // Screen pixels per canvas unit on a screen of this size.
    float scaleFactorFor(glm::vec2 screenPixels) const;
    // For the current screen (the UI system's, or the reference resolution without one).
    float scaleFactor() const { return scaleFactorFor(screenSize()); }
    glm::vec2 screenSize() const;
    // The canvas covers the screen; its pivot is the centre of the screen.
    RectFrame frameFor(glm::vec2 screenPixels) const;

protected:
    // Joins the UI system, which must be in the runtime before the canvas is created.
    void awake() override;
};

}  // namespace engine
