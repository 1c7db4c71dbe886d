/*
 * Checks that CoinsAfterGrant keeps a balance plus a grant between zero and the largest 32-bit
 * value.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/shared/CoinMath.h"

namespace game {
namespace {

TEST(CoinsAfterGrant, AGrantStopsAtTheLargest32BitValueAndNeverGoesBelowZero) {
    const struct {
        std::int32_t balance;
        // Adding INT64_MAX to a positive balance would overflow even 64 bits, so the limit must
        // hold without forming that sum.
        std::int64_t amount;
        std::int32_t after;
    } cases[] = {
        {0, 50000, 50000},
        {INT_MAX - 10, 10, INT_MAX},
        {INT_MAX - 10, 11, INT_MAX},
        {INT_MAX, 500000, INT_MAX},
        {INT_MAX, INT64_MAX, INT_MAX},
        {-20, 5, 0},  // a damaged record's debt is not carried on
        {100, -200, 0},
        {7, 0, 7},
    };
    for (const auto& c : cases) EXPECT_EQ(CoinsAfterGrant(c.balance, c.amount), c.after) << c.balance << " + " << c.amount;
}

}  // namespace
}  // namespace game
