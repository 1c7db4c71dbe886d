#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

// The balance after a grant, held within 0 and the largest 32-bit value: a full purse that earns
// more stays full instead of wrapping round to a debt. Formed wide, so no sum overflows.
inline std::int32_t CoinsAfterGrant(std::int32_t balance, std::int64_t amount) {
    // Past twice the 32-bit range any amount gives the same answer, and the sum stays in range.
    constexpr std::int64_t kFar = std::int64_t{1} << 33;
    const std::int64_t sum = std::int64_t{balance} + std::clamp(amount, -kFar, kFar);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace game
