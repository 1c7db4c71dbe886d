#include "engine/font/ShelfPacker.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ShelfPacker, FillsShelvesLeftToRightThenOpensBelow) {
    ShelfPacker packer(10, 10);
    struct Step {
        int width, height;
        std::optional<ShelfPacker::Spot> expected;
    };
    const Step steps[] = {
        {4, 3, ShelfPacker::Spot{0, 0}},
        {4, 3, ShelfPacker::Spot{4, 0}},
        {4, 3, ShelfPacker::Spot{0, 3}},  // no room left on the first shelf
        {2, 2, ShelfPacker::Spot{8, 0}},  // a shorter rectangle reuses the first shelf's end
        {3, 8, std::nullopt},             // taller than the height left
        {10, 4, ShelfPacker::Spot{0, 6}},
        {1, 1, ShelfPacker::Spot{4, 3}},  // the second shelf still has room
        {7, 1, std::nullopt},             // no shelf has room and no height is left
        {0, 3, std::nullopt},
        {11, 1, std::nullopt},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.width << "x" << step.height);
        auto spot = packer.place(step.width, step.height);
        ASSERT_EQ(spot.has_value(), step.expected.has_value());
        if (spot) {
            EXPECT_EQ(spot->x, step.expected->x);
            EXPECT_EQ(spot->y, step.expected->y);
        }
    }
}

}  // namespace
}  // namespace engine
