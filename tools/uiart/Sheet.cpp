/*
 * Lays pictures out on a grid in list order and blends them over a shaded, opaque backdrop. The
 * backdrop is filled first because the blend reads it back as the colour under the picture.
 */
#include "tools/uiart/Sheet.h"

#include <algorithm>
#include <cstddef>

namespace uiart {

engine::Image contactSheet(const std::vector<engine::Image>& pictures, int columns) {
    constexpr int kCell = 144, kInner = 128;
    // Rounds up, so 9 pictures in 8 columns take 2 rows; columns must be above 0.
    int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    engine::Image sheet;
    sheet.width = columns * kCell;
    sheet.height = std::max(1, rows) * kCell;
    sheet.rgba.assign(static_cast<std::size_t>(sheet.width) * static_cast<std::size_t>(sheet.height) * 4, 255);
    for (int y = 0; y < sheet.height; ++y) {
        std::uint8_t shade = (y % kCell) < kCell / 2 ? 200 : 60;
        for (int x = 0; x < sheet.width; ++x) {
            std::uint8_t* px = &sheet.rgba[(static_cast<std::size_t>(y) * sheet.width + x) * 4];
            px[0] = px[1] = px[2] = shade;
        }
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const engine::Image& pic = pictures[i];
        // Its cell stays blank, as the position comes from the index.
        if (pic.empty()) continue;
        // The smallest whole step that brings both sides to 128 or less: 256 gives 2, 200 also
        // gives 2 and ends up 100 wide, and smaller pictures keep their size.
        int step = std::max((pic.width + kInner - 1) / kInner, (pic.height + kInner - 1) / kInner);
        int w = pic.width / step, h = pic.height / step;
        int ox = static_cast<int>(i % columns) * kCell + (kCell - w) / 2;
        int oy = static_cast<int>(i / columns) * kCell + (kCell - h) / 2;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* src = &pic.rgba[(static_cast<std::size_t>(y * step) * pic.width + x * step) * 4];
                std::uint8_t* dst = &sheet.rgba[(static_cast<std::size_t>(oy + y) * sheet.width + ox + x) * 4];
                float a = src[3] / 255.0f;
                for (int c = 0; c < 3; ++c) dst[c] = static_cast<std::uint8_t>(src[c] * a + dst[c] * (1.0f - a) + 0.5f);
            }
        }
    }
    return sheet;
}

}  // namespace uiart
