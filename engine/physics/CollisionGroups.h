#pragma once

#include <cstdint>

namespace engine {

// Collision group bits. A pair is tested only when each side's group is in the other's mask.
// Triggers sit alone in their group and, by default, see only cars: wheel rays and ordinary
// raycasts leave the Trigger bit out of their mask, so a trigger never holds a car off the road.
namespace CollisionGroup {
inline constexpr std::uint32_t Default = 1u << 0;
inline constexpr std::uint32_t Static = 1u << 1;
inline constexpr std::uint32_t Kinematic = 1u << 2;
inline constexpr std::uint32_t Car = 1u << 6;
inline constexpr std::uint32_t Trigger = 1u << 7;
// Bits 8..15 are free for the game's own layers.
inline constexpr std::uint32_t All = 0xFFFFu;
inline constexpr std::uint32_t AllButTriggers = All & ~Trigger;
}  // namespace CollisionGroup

}  // namespace engine
