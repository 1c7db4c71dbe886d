/*
 * Checks the camera by sending world points through its view and projection and looking at where
 * they land on the screen. Settings that would divide by zero must still give finite matrices.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/PerspectiveCamera.h"

using namespace engine;

namespace {
glm::vec3 toNdc(const PerspectiveCamera& camera, float aspect, glm::vec3 worldM) {
    // The view applies first, then the projection. The division by w below needs a point that is
    // not level with the camera, where w would be 0.
    glm::vec4 clip = camera.projection(aspect) * camera.view() * glm::vec4(worldM, 1.0f);
    return glm::vec3(clip) / clip.w;
}
}  // namespace

TEST(PerspectiveCamera, LookAtPutsTheTargetInTheMiddleAndUpStaysUp) {
    PerspectiveCamera camera;
    camera.positionM = {10, 5, 10};
    camera.lookAt({0, 0, 0});
    glm::vec3 target = toNdc(camera, 16.0f / 9.0f, {0, 0, 0});
    EXPECT_NEAR(target.x, 0.0f, 1e-4f);
    EXPECT_NEAR(target.y, 0.0f, 1e-4f);
    // Depth strictly between -1 and 1 means the target lies between the near and far planes.
    EXPECT_GT(target.z, -1.0f);
    EXPECT_LT(target.z, 1.0f);
    EXPECT_GT(toNdc(camera, 16.0f / 9.0f, {0, 2, 0}).y, 0.0f);
}

TEST(PerspectiveCamera, DefaultLooksDownMinusZ) {
    PerspectiveCamera camera;
    glm::vec3 ahead = toNdc(camera, 1.0f, {0, 0, -10});
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);
    EXPECT_GT(toNdc(camera, 1.0f, {5, 0, -10}).x, 0.0f);
}

TEST(PerspectiveCamera, DegenerateSettingsStillGiveFiniteMatrices) {
    PerspectiveCamera camera;
    // A zero angle, a zero near distance, a far plane behind the near one and the zero aspect
    // below would each break the usual perspective formula. The camera has to replace them when it
    // builds the matrix.
    camera.fovYDegrees = 0;
    camera.nearM = 0;
    camera.farM = -5;
    camera.lookAt(camera.positionM);        // looking at itself: keeps the old orientation
    camera.lookAt({0, -10, 0});             // straight down: up must not be parallel
    glm::mat4 m = camera.projection(0.0f) * camera.view();
    for (int c = 0; c < 4; ++c) {
        // One entry that is NaN or infinite would spread to every point it touches, so all sixteen
        // are checked.
        for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(m[c][r])) << c << "," << r;
    }
}
