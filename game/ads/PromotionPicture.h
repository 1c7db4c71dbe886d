#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "engine/core/Result.h"
#include "engine/io/Image.h"

namespace game {

// The cross promotion's picture, from the network or its cache file. Downloads are untrusted
// and cache files may be damaged (a crash of another version, a full disk), so every picture
// goes through the size-capped decoders, which refuse a header that asks for too much memory.
struct PromotionPicture {
    static constexpr int kLargestSidePixels = 2048;
    static constexpr std::size_t kLargestDecodedBytes = 16u * 1024u * 1024u;
    // A cached JPEG of the largest picture at our quality stays well below this.
    static constexpr std::size_t kLargestFileBytes = 8u * 1024u * 1024u;
    static constexpr int kJpegQuality = 90;

    // PNG or JPEG, by its signature.
    static engine::Result<engine::Image> Decode(std::span<const std::uint8_t> bytes);
    // The cache file's picture; fails when it cannot be read or decoded.
    static engine::Result<engine::Image> ReadCached(const std::filesystem::path& file);
    // Encodes the picture as JPEG and replaces the file atomically (a crash leaves the old file
    // or the new one), creating its folder when missing.
    static engine::Result<> WriteCached(const std::filesystem::path& file, const engine::Image& picture);
};

}  // namespace game
