#pragma once

#include <cstdint>
#include <string>

#include "engine/io/ImageCodec.h"

namespace engine {

// The header's size against the limits, checked before any pixel memory is allocated.
inline bool imageSizeAllowed(std::uint64_t width, std::uint64_t height, const ImageLimits& limits) {
    const auto side = static_cast<std::uint64_t>(limits.maxSidePixels > 0 ? limits.maxSidePixels : 0);
    // Both factors are at most 2^31 once within the side limit, so the product fits in 64 bits.
    return width > 0 && height > 0 && width <= side && height <= side && width * height <= limits.maxDecodedBytes / 4u;
}

// Why the size is refused, or an empty string when imageSizeAllowed.
inline std::string checkImageSize(std::uint64_t width, std::uint64_t height, const ImageLimits& limits) {
    if (width == 0 || height == 0) return "zero-size picture";
    const auto side = static_cast<std::uint64_t>(limits.maxSidePixels > 0 ? limits.maxSidePixels : 0);
    if (width > side || height > side) {
        return "picture " + std::to_string(width) + "x" + std::to_string(height) + " exceeds " +
               std::to_string(side) + " pixels a side";
    }
    // Both factors are below 2^32 here, so the product fits in 64 bits.
    if (width * height > limits.maxDecodedBytes / 4u) {
        return "picture " + std::to_string(width) + "x" + std::to_string(height) + " exceeds " +
               std::to_string(limits.maxDecodedBytes) + " decoded bytes";
    }
    return {};
}

}  // namespace engine
