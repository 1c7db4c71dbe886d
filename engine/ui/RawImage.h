#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A texture shown through a window of texture coordinates: a downloaded picture, a render target.
class RawImage : public Graphic {
public:
    std::string texture;               // picture path
    std::uint32_t textureId = 0;       // set in code for a texture made at run time; wins over the path
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height

    void appendDrawItems(std::vector<UiDrawItem>& out, const RectFrame& frame, const ClipRect& clip) const override;
};

}  // namespace engine
