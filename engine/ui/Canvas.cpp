/*
 * Turns a screen size in pixels into a canvas scale and a root frame centred on the screen.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Runtime.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::scaleFactorFor(glm::vec2 screenPixels) const {
    // The logarithms need positive ratios, and frameFor divides by the result, so unusable sizes
    // give 1.
    if (screenPixels.x <= 0.0f || screenPixels.y <= 0.0f || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f)
        return 1.0f;
    // A NaN would pass through std::clamp, so a non-finite match falls back to 0.
    float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
    float logWidth = std::log2(screenPixels.x / referenceResolution.x);
    float logHeight = std::log2(screenPixels.y / referenceResolution.y);
    float scale = std::exp2(logWidth + (logHeight - logWidth) * match);
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

void Canvas::awake() {
    if (auto* ui = runtime().service<UiSystem>()) ui->addCanvas(*this);
}

glm::vec2 Canvas::screenSize() const {
    if (auto* ui = runtime().service<UiSystem>()) return ui->screenSize();
    return referenceResolution;
}

RectFrame Canvas::frameFor(glm::vec2 screenPixels) const {
    float scale = scaleFactorFor(screenPixels);
    // With the default reference and match 0, a 3840x1080 screen has scale 2, so half is 960 by
    // 270 units.
    glm::vec2 half = screenPixels / scale * 0.5f;
    RectFrame frame;
    frame.toScreen = glm::translate(glm::mat4(1.0f), glm::vec3(screenPixels * 0.5f, 0.0f));
    frame.toScreen = glm::scale(frame.toScreen, glm::vec3(scale, scale, 1.0f));
    frame.local = {-half, half};
    return frame;
}

}  // namespace engine
