#pragma once

#include <cstdint>
#include <vector>

#include "engine/io/Image.h"

namespace engine::test {

// A picture with smooth colour ramps, a hard edge and varying alpha: enough structure that
// a codec bug shows as a pixel difference.
inline Image makeTestPicture(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            pixel[0] = static_cast<std::uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
            pixel[1] = static_cast<std::uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
            pixel[2] = x < width / 2 ? 40 : 200;
            pixel[3] = static_cast<std::uint8_t>((x + y) * 7);
        }
    }
    return image;
}

inline std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

inline void putBigEndian32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<std::uint8_t>(value >> 24);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 16);
    bytes[at + 2] = static_cast<std::uint8_t>(value >> 8);
    bytes[at + 3] = static_cast<std::uint8_t>(value);
}

// Rewrites the IHDR size of an encoded PNG and fixes its checksum, so only the size is a lie.
inline void setPngHeaderSize(std::vector<std::uint8_t>& png, std::uint32_t width, std::uint32_t height) {
    // signature (8), chunk length (4), "IHDR" (4), then width and height.
    putBigEndian32(png, 16, width);
    putBigEndian32(png, 20, height);
    putBigEndian32(png, 29, crc32(&png[12], 17));
}

// Rewrites the frame size in the first baseline start-of-frame marker of an encoded JPEG.
inline bool setJpegFrameSize(std::vector<std::uint8_t>& jpeg, std::uint16_t width, std::uint16_t height) {
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            // marker (2), length (2), precision (1), height (2), width (2)
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            return true;
        }
    }
    return false;
}

}  // namespace engine::test
