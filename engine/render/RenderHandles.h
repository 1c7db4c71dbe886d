#pragma once

#include <cstdint>

namespace engine {

// Ids of GPU resources: a slot and that slot's generation. Generation 0 is the empty handle; a
// handle to a destroyed resource is rejected because its slot moved to a newer generation.
struct MeshHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(MeshHandle, MeshHandle) = default;
};

struct TextureHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(TextureHandle, TextureHandle) = default;
};

}  // namespace engine
