#include "engine/font/ShelfPacker.h"

namespace engine {

std::optional<ShelfPacker::Spot> ShelfPacker::place(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0 || widthPixels > width_ || heightPixels > height_) return std::nullopt;
    // The best shelf is the lowest one the rectangle fits, but not one much taller than it,
    // which would waste a band as wide as the page.
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_) {
        if (shelf.height < heightPixels || shelf.height > heightPixels + heightPixels / 3 + 2) continue;
        if (width_ - shelf.usedWidth < widthPixels) continue;
        if (best == nullptr || shelf.height < best->height) best = &shelf;
    }
    if (best == nullptr) {
        if (height_ - nextShelfY_ < heightPixels) return std::nullopt;
        shelves_.push_back({nextShelfY_, heightPixels, 0});
        nextShelfY_ += heightPixels;
        best = &shelves_.back();
    }
    const Spot spot{best->usedWidth, best->y};
    best->usedWidth += widthPixels;
    return spot;
}

}  // namespace engine
