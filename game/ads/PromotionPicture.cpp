/*
 * Turns downloaded or cached bytes into a picture, and a picture into a cached JPEG. Cached files
 * pass through the same limits as downloads, and each step hands its error straight back to the
 * caller.
 */
#include "game/ads/PromotionPicture.h"

#include "engine/io/FileIo.h"
#include "engine/io/ImageCodec.h"

namespace game {

engine::Result<engine::Image> PromotionPicture::Decode(std::span<const std::uint8_t> bytes) {
    engine::ImageLimits limits;
    limits.maxSidePixels = kLargestSidePixels;
    limits.maxDecodedBytes = kLargestDecodedBytes;
    return engine::decodeImage(bytes, limits);
}

engine::Result<engine::Image> PromotionPicture::ReadCached(const std::filesystem::path& file) {
    engine::Result<std::vector<std::uint8_t>> bytes = engine::readFile(file, kLargestFileBytes);
    if (!bytes) return engine::fail(bytes.error());
    return Decode(*bytes);
}

engine::Result<> PromotionPicture::WriteCached(const std::filesystem::path& file, const engine::Image& picture) {
    engine::Result<std::vector<std::uint8_t>> jpeg = engine::encodeJpeg(picture, kJpegQuality);
    if (!jpeg) return engine::fail(jpeg.error());
    // The JPEG is complete in memory by now, so a picture that fails to encode leaves the folder
    // and the old file untouched.
    if (engine::Result<> folder = engine::createDirectories(file.parent_path()); !folder) return folder;
    return engine::writeFileAtomic(file, *jpeg);
}

}  // namespace game
