/*
 * Reduces the raw bytes of a mesh to a key, so that equal content can be found without comparing
 * buffers. Both hashes run over the vertices and carry on into the indices, so swapping the two
 * buffers feeds them in another order.
 */
#include "engine/render/SharedUploads.h"

#include <cstring>

namespace engine::render_detail {
namespace {

// One 64-bit mix per eight bytes: a whole car's buffers hash in well under a millisecond.
std::uint64_t mix(std::uint64_t h, std::uint64_t word, std::uint64_t multiplier) {
    h ^= word * multiplier;
    h = (h << 31) | (h >> 33);
    return h * 0x9E3779B97F4A7C15ull;
}

void hashBytes(std::span<const std::byte> bytes, std::uint64_t& a, std::uint64_t& b) {
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        // Copied rather than cast, since the bytes need not be aligned for a 64-bit read.
        std::memcpy(&word, bytes.data() + i, 8);
        a = mix(a, word, 0xC2B2AE3D27D4EB4Full);
        b = mix(b, word ^ i, 0x165667B19E3779F9ull);
    }
    // With 20 bytes, two whole words are mixed above and the last 4 land here, padded with zeros;
    // the size tells that padding from real zero bytes.
    std::uint64_t tail = 0;
    if (i < bytes.size()) std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
    a = mix(a, tail ^ bytes.size(), 0xC2B2AE3D27D4EB4Full);
    b = mix(b, tail, 0x165667B19E3779F9ull);
}

}  // namespace

UploadKey uploadKey(std::span<const std::byte> vertices, std::span<const std::byte> indices) {
    UploadKey key{vertices.size(), indices.size(), 0x84222325CBF29CE4ull, 0x27D4EB2F165667C5ull};
    hashBytes(vertices, key.hashA, key.hashB);
    hashBytes(indices, key.hashA, key.hashB);
    return key;
}

}  // namespace engine::render_detail
