#pragma once

#include <cstdint>

namespace engine {

// Linear 0..1 channels. Scene files write colours as [r, g, b, a] in 0..1 or as "#RRGGBB[AA]".
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    static constexpr Color rgba8(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
