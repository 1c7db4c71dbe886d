#include "engine/render/OcclusionBuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

namespace {

// A box from its centre and full size, as a frame of the cube from -1 to 1.
glm::mat4 boxFrame(const glm::vec3& centre, const glm::vec3& size, float turnDegrees = 0.0f) {
    const glm::mat4 at = glm::rotate(glm::translate(glm::mat4(1.0f), centre), glm::radians(turnDegrees), {0, 1, 0});
    return glm::scale(at, size * 0.5f);
}

glm::mat4 at(const glm::vec3& p) { return glm::translate(glm::mat4(1.0f), p); }

// The camera at the origin looking down -Z, 60 degrees high, 16:9, from 0.1 m.
struct View {
    glm::mat4 view{1.0f};
    glm::mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 1000.0f);
};

// Where the ray from `from` along `direction` enters the box, or a negative
// number when it misses (or starts inside).
float entry(const glm::mat4& frame, const glm::vec3& from, const glm::vec3& direction) {
    const glm::mat4 toBox = glm::inverse(frame);
    const glm::vec3 origin(toBox * glm::vec4(from, 1)), along(toBox * glm::vec4(direction, 0));
    float in = -1e30f, out = 1e30f;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(along[k]) < 1e-12f) {
            if (std::abs(origin[k]) > 1.0f) return -1.0f;
            continue;
        }
        float a = (-1.0f - origin[k]) / along[k], b = (1.0f - origin[k]) / along[k];
        in = std::max(in, std::min(a, b));
        out = std::min(out, std::max(a, b));
    }
    return in <= out && in > 0.0f ? in : -1.0f;
}

}  // namespace

TEST(OcclusionBuffer, HidesOnlyWhatLiesWhollyBehindASolidBox) {
    // A building 20 m wide and 10 m high, its front face 20 m ahead, seen from level with its
    // middle: its roof line rises a quarter of the way ahead, its sides half of it.
    const View v;
    const glm::mat4 building = boxFrame({0, 0, -30}, {20, 10, 20});
    const glm::vec3 unit{0.5f};
    struct Case {
        const char* name;
        glm::vec3 centre;
        glm::vec3 halfExtent;
        bool shown;
    };
    const Case cases[] = {
        {"far behind it", {0, 0, -80}, unit, false},
        {"just behind its back face", {0, 0, -40.6f}, unit, false},
        {"inside it", {0, 0, -30}, unit, false},
        {"behind it, just under its roof line", {0, 12, -60}, {1, 1, 1}, false},
        {"in front of it", {0, 0, -15}, unit, true},
        {"on its front face, standing proud as a window band", {0, 0, -19.97f}, {5, 0.5f, 0.06f}, true},
        {"lying in its front face", {0, 0, -20}, {5, 0.5f, 0.0f}, true},
        {"behind it but reaching past its side", {34, 0, -60}, {6, 0.5f, 0.5f}, true},
        {"behind it and above its roof line", {0, 25, -80}, {2, 2, 2}, true},
        {"behind it, peeking over its roof line", {0, 15, -60}, {1, 1, 1}, true},
        {"behind the camera", {0, 0, 10}, unit, true},
        {"across the near plane", {0, 0, 0}, unit, true},
    };
    OcclusionBuffer buffer;
    buffer.begin(v.view, v.projection);
    for (const Case& c : cases) EXPECT_TRUE(buffer.mayShow(c.centre, c.halfExtent, glm::mat4(1.0f))) << "no box yet: " << c.name;
    buffer.addBox(building);
    EXPECT_FALSE(buffer.empty());
    for (const Case& c : cases) EXPECT_EQ(buffer.mayShow(c.centre, c.halfExtent, glm::mat4(1.0f)), c.shown) << c.name;
    // The same through a model matrix, and a damaged one keeps what it moves.
    EXPECT_FALSE(buffer.mayShow(glm::vec3(0.0f), unit, at({0, 0, -80})));
    EXPECT_TRUE(buffer.mayShow(glm::vec3(0.0f), unit, glm::mat4(std::nanf(""))));
    // Begun again, the picture is empty.
    buffer.begin(v.view, v.projection);
    EXPECT_TRUE(buffer.mayShow({0, 0, -80}, unit, glm::mat4(1.0f)));
}

TEST(OcclusionBuffer, AStreetsFacadeReachingBehindTheCameraStillHidesTheBlockBehindIt) {
    // Looking down a street along -Z; a row of houses on the left runs from 30 m behind the
    // camera to 100 m ahead, its face 6 m to the left. Cut by the near plane, it still shuts off
    // what stands behind it, and nothing in the street.
    const View v;
    OcclusionBuffer buffer;
    buffer.begin(v.view, v.projection);
    buffer.addBox(boxFrame({-16, 10, -35}, {20, 24, 130}));
    EXPECT_FALSE(buffer.mayShow({-40, 4, -40}, {4, 4, 4}, glm::mat4(1.0f))) << "the block behind the row";
    EXPECT_TRUE(buffer.mayShow({-3, 1, -40}, {1, 1, 2}, glm::mat4(1.0f))) << "a car in the street";
    EXPECT_TRUE(buffer.mayShow({-10, 4, -300}, {4, 4, 4}, glm::mat4(1.0f))) << "far down the street, past the row's end";
}

TEST(OcclusionBuffer, ACameraInsideABoxOrBoxesThatCannotBeDrawnShutNothingOff) {
    const View v;
    const glm::vec3 unit{0.5f};
    struct Case {
        const char* name;
        glm::mat4 frame;
    };
    const Case cases[] = {
        {"the camera inside the box", boxFrame({0, 0, -10}, {10, 10, 30})},
        {"the box's face inside the near plane", boxFrame({0, 0, -10.05f}, {10, 10, 20})},
        {"a flat box", boxFrame({0, 0, -20}, {40, 30, 0})},
        {"a damaged frame", glm::mat4(std::nanf(""))},
        {"behind the camera", boxFrame({0, 0, 40}, {40, 30, 20})},
    };
    for (const Case& c : cases) {
        OcclusionBuffer buffer;
        buffer.begin(v.view, v.projection);
        buffer.addBox(c.frame);
        EXPECT_TRUE(buffer.mayShow({0, 0, -80}, unit, glm::mat4(1.0f))) << c.name;
    }
}

TEST(OcclusionBuffer, EveryRayThroughACellMeetsABoxNoFartherThanItsDepth) {
    // Turned boxes seen from a turned camera, their cells checked against rays through each
    // cell's corners and inside it: every such ray must meet a box, in front of the near plane,
    // no farther than the cell's depth, or what the cell hides could show. A fixed seed: the
    // same boxes every run.
    std::mt19937 random(20260622);
    std::uniform_real_distribution<float> across(-60.0f, 60.0f), ahead(-120.0f, -8.0f), size(2.0f, 40.0f),
        turn(0.0f, 360.0f);
    View v;
    const glm::vec3 camera{3, 2, 1};
    v.view = glm::lookAt(camera, glm::vec3(10, -1, -50), glm::vec3(0, 1, 0));
    const glm::mat4 toWorld = glm::inverse(v.view);
    for (int round = 0; round < 8; ++round) {
        OcclusionBuffer buffer;
        buffer.begin(v.view, v.projection);
        std::vector<glm::mat4> boxes;
        for (int b = 0; b < 6; ++b) {
            const glm::vec3 centre(toWorld * glm::vec4(across(random), across(random) * 0.3f, ahead(random), 1));
            boxes.push_back(boxFrame(centre, {size(random), size(random), size(random)}, turn(random)));
            buffer.addBox(boxes.back());
        }
        int covered = 0;
        for (int y = 0; y < OcclusionBuffer::kHeight; ++y) {
            for (int x = 0; x < OcclusionBuffer::kWidth; ++x) {
                const float depth = buffer.depthAt(x, y);
                if (std::isinf(depth)) continue;
                ++covered;
                for (const glm::vec2 offset : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(1, 1),
                                               glm::vec2(0.5f, 0.5f), glm::vec2(0.3f, 0.8f)}) {
                    const float ndcX = (float(x) + offset.x) / OcclusionBuffer::kWidth * 2.0f - 1.0f;
                    const float ndcY = (float(y) + offset.y) / OcclusionBuffer::kHeight * 2.0f - 1.0f;
                    const glm::vec3 eye{ndcX / v.projection[0][0], ndcY / v.projection[1][1], -1.0f};
                    const glm::vec3 direction(toWorld * glm::vec4(eye, 0.0f));
                    float nearest = 1e30f;
                    for (const glm::mat4& box : boxes) {
                        const float t = entry(box, camera, direction);
                        if (t > 0.0f) nearest = std::min(nearest, t);
                    }
                    ASSERT_LT(nearest, 1e30f) << "cell " << x << "," << y << " holds a depth but a ray through it misses";
                    ASSERT_LE(nearest, depth * (1.0f + 1e-5f)) << "cell " << x << "," << y << " in round " << round;
                    ASSERT_GE(nearest, 0.1f) << "met inside the near plane, where boxes are cut open";
                }
            }
        }
        EXPECT_GT(covered, 0) << "round " << round << " covered nothing: the check would be empty";
    }
}
