#pragma once

#include <cstdint>
#include <random>

namespace engine {

// Uniform random numbers from one seeded generator, so a run with the same seed replays.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
    void seed(std::uint32_t seed) { engine_.seed(seed); }
    // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
    }
    // A number in [min, max].
    float range(float min, float max) { return std::uniform_real_distribution<float>(min, max)(engine_); }

private:
    std::mt19937 engine_;
};

}  // namespace engine
