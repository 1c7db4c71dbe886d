#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/render/MeshParts.h"

namespace engine::render_detail {

// Keeps once each corner that is the same to the byte as another of its part: neighbouring
// faces of one colour in one plane (a road's strips, a wall's panels) each bring their own
// corners, and a town has one in eight of them twice. `indices` count in `corners`; on return
// both hold the merged mesh, every part's corners still one run (`lowestVertex` to
// `highestVertex`), its triangles in their order, each corner the same bytes as before, so the
// picture cannot change. Corners no triangle uses are left out.
template <class Corner>
void mergeEqualCorners(std::vector<Corner>& corners, std::vector<std::uint32_t>& indices, std::vector<MeshPart>& parts) {
    static_assert(std::is_trivially_copyable_v<Corner> && sizeof(Corner) % 4 == 0);
    constexpr std::uint32_t kEmpty = ~0u;
    std::vector<Corner> merged;
    merged.reserve(corners.size());
    std::vector<std::uint32_t> slots;
    const auto hash = [](const Corner& corner) {
        std::uint32_t words[sizeof(Corner) / 4];
        std::memcpy(words, &corner, sizeof words);
        std::uint64_t h = 0xcbf29ce484222325ull;
        for (std::uint32_t w : words) h = (h ^ w) * 0x100000001b3ull;
        return std::size_t(h ^ (h >> 29));
    };
    for (MeshPart& part : parts) {
        const std::uint32_t first = std::uint32_t(merged.size());
        std::size_t size = 16;
        while (size < std::size_t(part.indexCount) * 2) size *= 2;
        slots.assign(size, kEmpty);
        for (std::uint32_t i = part.firstIndex; i < part.firstIndex + part.indexCount; ++i) {
            const Corner& corner = corners[indices[i]];
            std::size_t slot = hash(corner) & (size - 1);
            while (slots[slot] != kEmpty && std::memcmp(&merged[slots[slot]], &corner, sizeof(Corner)) != 0)
                slot = (slot + 1) & (size - 1);
            if (slots[slot] == kEmpty) {
                slots[slot] = std::uint32_t(merged.size());
                merged.push_back(corner);
            }
            indices[i] = slots[slot];
        }
        part.lowestVertex = first;
        part.highestVertex = merged.size() > first ? std::uint32_t(merged.size()) - 1 : first;
    }
    corners = std::move(merged);
}

}  // namespace engine::render_detail
