#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/io/Image.h"
#include "engine/core/Result.h"

namespace engine {

// Bounds applied to a picture's header before any pixel memory is allocated, so a small
// hostile file cannot ask for gigabytes.
struct ImageLimits {
    int maxSidePixels = 4096;
    std::size_t maxDecodedBytes = 64u * 1024u * 1024u;  // RGBA8 bytes of the decoded picture
};

enum class ImageFormat { Unknown, Png, Jpeg };

// Recognises a picture by its leading signature bytes, not by a file name.
ImageFormat detectImageFormat(std::span<const std::uint8_t> bytes);

// Decoders of untrusted bytes. Damaged, truncated, oversize or zero-size pictures give an
// error message; nothing is logged and nothing aborts. JPEG warnings (corrupt data that the
// decoder would paper over in grey) count as errors.
Result<Image> decodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});
Result<Image> decodeJpeg(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});
// Chooses the decoder by signature.
Result<Image> decodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});

// level: zlib level 0 (store) to 9 (smallest); out-of-range values are clamped.
Result<std::vector<std::uint8_t>> encodePng(const Image& image, int level = 6);
// quality: 1 to 100, clamped. JPEG has no alpha: it is dropped.
Result<std::vector<std::uint8_t>> encodeJpeg(const Image& image, int quality = 90);

// Why an image cannot be encoded (empty, or pixel buffer not width*height*4), or an empty
// string when it can.
const char* imageShapeError(const Image& image);

}  // namespace engine
