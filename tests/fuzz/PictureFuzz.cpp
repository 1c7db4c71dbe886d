// libFuzzer target for the picture decoders (downloaded pictures, the picture cache): any bytes
// as a PNG and as a JPEG. What decodes must be a picture within the limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/io/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Small limits keep each run fast; the checks before allocation are what is under test.
    engine::ImageLimits limits;
    limits.maxSidePixels = 1024;
    limits.maxDecodedBytes = 4u * 1024u * 1024u;
    const auto bytes = std::span<const std::uint8_t>(data, size);
    for (const auto& result : {engine::decodePng(bytes, limits), engine::decodeJpeg(bytes, limits)}) {
        if (!result) continue;
        const engine::Image& image = result.value();
        const auto expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u;
        if (image.width <= 0 || image.height <= 0 || image.width > limits.maxSidePixels ||
            image.height > limits.maxSidePixels || image.rgba.size() != expected) {
            std::abort();
        }
    }
    return 0;
}
