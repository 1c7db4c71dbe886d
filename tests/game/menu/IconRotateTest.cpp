#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "game/menu/IconRotate.h"
#include "tests/game/flow/GameFixture.h"

namespace game::testing {
namespace {

class IconRotateTest : public GameTest {};

// The up axis's turn of the icon, as the angle its forward direction has swung through.
float yawDegrees(const engine::Object& icon) {
    const glm::vec3 forward = icon.transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::degrees(std::atan2(forward.x, forward.z));
}

TEST_F(IconRotateTest, TurnsOnceEveryTwoAndAHalfSecondsStartingEachTurnAfresh) {
    makeRuntime();
    engine::Object& icon = runtime->createObject("Icon");
    icon.addComponent<IconRotate>();
    frame();  // starts, and takes its first step in the next frame
    frame(75);  // 1.25 s: half a turn
    EXPECT_NEAR(std::abs(yawDegrees(icon)), 180.0f, 3.0f);
    frame(75);  // a whole turn: back where it began, turning on
    EXPECT_NEAR(yawDegrees(icon), 0.0f, 3.0f);
    frame(600);  // ten seconds on it is still at a whole number of turns
    EXPECT_NEAR(yawDegrees(icon), 0.0f, 3.0f);
    frame(38);
    EXPECT_NEAR(yawDegrees(icon), 91.2f, 3.0f);
}

}  // namespace
}  // namespace game::testing
