#pragma once

#include <array>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/traffic/LaneNetwork.h"

namespace engine::testing {

// A crossroads of two two-lane streets meeting at the origin, laid out as the worlds lay out
// theirs: right-hand traffic, an 8 m square junction, and from every arm a way straight on and
// a curve into each side street. Arms by index: 0 south (-z), 1 east (+x), 2 north (+z),
// 3 west (-x).
struct Crossroads {
    static constexpr float kHalf = 4.0f;         // half the junction's side
    static constexpr float kLaneOffset = 2.0f;   // lane centre from the street's centre
    static constexpr float kArmMeters = 60.0f;

    std::vector<Lane> lanes;
    std::array<int, 4> arriving{};
    std::array<int, 4> leaving{};
    std::array<std::array<int, 4>, 4> way{};  // way[from][to], -1 for from == to

    static glm::vec2 out(int arm) {
        constexpr glm::vec2 kOut[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        return kOut[arm];
    }
    static glm::vec2 rightOf(glm::vec2 travel) { return {travel.y, -travel.x}; }
    static glm::vec3 at3(glm::vec2 p) { return {p.x, 0.0f, p.y}; }

    explicit Crossroads(float speedMps = 10.0f) {
        const auto add = [this, speedMps](std::vector<glm::vec3> points) {
            Lane lane;
            lane.points = std::move(points);
            lane.speedLimitMps = speedMps;
            lanes.push_back(std::move(lane));
            return static_cast<int>(lanes.size()) - 1;
        };
        for (int a = 0; a < 4; ++a) {
            const glm::vec2 in = -out(a), side = rightOf(in) * kLaneOffset;
            arriving[static_cast<std::size_t>(a)] =
                add({at3(out(a) * (kHalf + kArmMeters) + side), at3(out(a) * kHalf + side)});
            const glm::vec2 back = rightOf(out(a)) * kLaneOffset;
            leaving[static_cast<std::size_t>(a)] =
                add({at3(out(a) * kHalf + back), at3(out(a) * (kHalf + kArmMeters) + back)});
        }
        for (int a = 0; a < 4; ++a) {
            const glm::vec2 travel = -out(a);
            const glm::vec3 p = lanes[static_cast<std::size_t>(arriving[static_cast<std::size_t>(a)])].points.back();
            for (int b = 0; b < 4; ++b) {
                way[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = -1;
                if (b == a) continue;
                const glm::vec3 q = lanes[static_cast<std::size_t>(leaving[static_cast<std::size_t>(b)])].points.front();
                std::vector<glm::vec3> points;
                if (b == (a + 2) % 4) {
                    points = {p, q};
                } else {
                    const glm::vec3 corner = p + at3(travel) * glm::dot(q - p, at3(travel));
                    for (int k = 0; k <= 6; ++k) {
                        const float t = static_cast<float>(k) / 6.0f;
                        points.push_back((1 - t) * (1 - t) * p + 2 * (1 - t) * t * corner + t * t * q);
                    }
                }
                const int link = add(std::move(points));
                lanes[static_cast<std::size_t>(arriving[static_cast<std::size_t>(a)])].next.push_back(link);
                lanes[static_cast<std::size_t>(link)].next.push_back(leaving[static_cast<std::size_t>(b)]);
                way[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = link;
            }
        }
    }
};

}  // namespace engine::testing
