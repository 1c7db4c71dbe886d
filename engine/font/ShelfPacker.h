#pragma once

#include <optional>
#include <vector>

namespace engine {

// Places rectangles on horizontal shelves of a fixed-size area. Glyphs of one size have
// similar heights, so shelves waste little and placement is a short scan.
class ShelfPacker {
public:
    struct Spot {
        int x = 0;
        int y = 0;
    };

    ShelfPacker(int widthPixels, int heightPixels) : width_(widthPixels), height_(heightPixels) {}

    // Empty when the rectangle does not fit in the space left.
    std::optional<Spot> place(int widthPixels, int heightPixels);

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int usedWidth = 0;
    };

    int width_;
    int height_;
    int nextShelfY_ = 0;
    std::vector<Shelf> shelves_;
};

}  // namespace engine
