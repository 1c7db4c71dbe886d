#pragma once

#include <string>
#include <vector>

#include "tools/uiart/Raster.h"

namespace uiart {

// One picture the tool writes: content/ui/<name>.png.
struct Picture {
    std::string name;
    int widthPixels = 128;
    int heightPixels = 128;
    float designWidth = 128.0f;  // the design box is this wide; its height follows the pixels
    void (*draw)(Raster&) = nullptr;
};

std::vector<Picture> widgetPictures();
std::vector<Picture> iconPictures();
std::vector<Picture> controlPictures();
std::vector<Picture> menuPictures();

}  // namespace uiart
