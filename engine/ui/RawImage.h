#pragma once

#include <memory>
#include <string>

#include "engine/io/Image.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A texture shown through a window of texture coordinates: a downloaded picture, a render target.
class RawImage : public Graphic {
public:
    std::string texture;               // picture path
    // A picture made at run time (a download), set in code; wins over the path. The renderer
    // uploads it when it is first drawn and frees the texture once nothing holds the picture.
    std::shared_ptr<const Image> picture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height

    void appendDrawItems(std::vector<UiDrawItem>& out, const RectFrame& frame, const ClipRect& clip) const override;
};

}  // namespace engine
