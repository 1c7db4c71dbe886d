/*
 * Makes, combines and stores the RGBA pictures that contact sheets are built from. Pixels are four
 * bytes each, row by row without padding, and the loops index the buffers directly, so width and
 * height must match the size of rgba. The file functions report failure by returning false and
 * filling in the error text.
 */
#include "tools/levelshot/SheetImage.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace levelshot {

// Columns and rows that do not fill a whole block are dropped: width 1282 at factor 4 gives 320. A
// factor of 1 or less returns the picture unchanged, which also avoids dividing by zero.
engine::Image shrink(const engine::Image& image, int factor) {
    if (factor <= 1) return image;
    engine::Image out;
    out.width = image.width / factor;
    out.height = image.height / factor;
    out.rgba.assign(std::size_t(out.width) * out.height * 4, 0);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy) {
                    for (int dx = 0; dx < factor; ++dx)
                        sum += image.rgba[(std::size_t(y * factor + dy) * image.width + (x * factor + dx)) * 4 + c];
                }
                // Integer division rounds down: 10, 11, 11 and 11 give 43 / 4 = 10.
                out.rgba[(std::size_t(y) * out.width + x) * 4 + c] = std::uint8_t(sum / (factor * factor));
            }
        }
    }
    return out;
}

// Alpha is copied like the colours, not blended. A negative offset crops the tile: with x0 = -10
// its column 10 lands in column 0 of the sheet.
void paste(engine::Image& sheet, const engine::Image& tile, int x0, int y0) {
    for (int y = 0; y < tile.height; ++y) {
        const int sy = y0 + y;
        if (sy < 0 || sy >= sheet.height) continue;
        for (int x = 0; x < tile.width; ++x) {
            const int sx = x0 + x;
            if (sx < 0 || sx >= sheet.width) continue;
            for (int c = 0; c < 4; ++c)
                sheet.rgba[(std::size_t(sy) * sheet.width + sx) * 4 + c] = tile.rgba[(std::size_t(y) * tile.width + x) * 4 + c];
        }
    }
}

engine::Image blankSheet(int width, int height, std::uint8_t grey) {
    engine::Image sheet;
    sheet.width = width;
    sheet.height = height;
    sheet.rgba.assign(std::size_t(width) * height * 4, grey);
    // Grey filled all four channels, so alpha is set back to opaque.
    for (std::size_t i = 3; i < sheet.rgba.size(); i += 4) sheet.rgba[i] = 255;
    return sheet;
}

bool writePng(const engine::Image& image, const std::filesystem::path& file, std::string& error) {
    auto png = engine::encodePng(image, 9);
    if (!png.ok()) {
        error = "cannot encode " + file.string();
        return false;
    }
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.value().data()), std::streamsize(png.value().size()));
    if (!out) error = "cannot write " + file.string();
    return static_cast<bool>(out);
}

bool readPng(const std::filesystem::path& file, engine::Image& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing file and an empty one both end up here.
    if (bytes.empty()) {
        error = "cannot read " + file.string();
        return false;
    }
    auto image = engine::decodePng(bytes);
    if (!image.ok()) {
        error = file.string() + " does not decode";
        return false;
    }
    // Reached only on success, so a failed read leaves out as it was.
    out = std::move(image.value());
    return true;
}

}  // namespace levelshot
