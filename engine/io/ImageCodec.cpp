/*
 * Recognises a picture's format from its first bytes and passes it to the matching decoder, and
 * checks that a picture's buffer fits its size. The caller's limits go on to the decoder
 * unchanged.
 */
#include "engine/io/ImageCodec.h"

#include <cstring>

namespace engine {

ImageFormat detectImageFormat(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length is tested first, so short input is never read past its end.
    if (bytes.size() >= sizeof(pngSignature) &&
        std::memcmp(bytes.data(), pngSignature, sizeof(pngSignature)) == 0) {
        return ImageFormat::Png;
    }
    // Start-of-image marker followed by the start of any other marker.
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return ImageFormat::Jpeg;
    }
    return ImageFormat::Unknown;
}

Result<Image> decodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    switch (detectImageFormat(bytes)) {
    case ImageFormat::Png: return decodePng(bytes, limits);
    case ImageFormat::Jpeg: return decodeJpeg(bytes, limits);
    case ImageFormat::Unknown: break;
    }
    return Result<Image>::failure("unknown picture format");
}

const char* imageShapeError(const Image& image) {
    if (image.empty()) return "empty picture";
    // Widened before multiplying, as 40000 x 40000 x 4 would overflow an int. Negative sides were
    // already turned away as empty.
    const auto expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u;
    if (image.rgba.size() != expected) return "pixel buffer does not match the picture size";
    return "";
}

}  // namespace engine
