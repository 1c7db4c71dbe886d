#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

// Text standing in the 3D world (a label over a parking bay), in the object's x-y plane.
class TextMesh : public Component {
public:
    std::string text;
    std::string font;
    float lineHeightMeters = 1.0f;
    Color color;
    TextAlignment anchor = TextAlignment::MiddleCenter;

    WorldTextItem drawItem() const;

protected:
    // Joins the UI system, which must be in the runtime before the text is created.
    void awake() override;
};

}  // namespace engine
