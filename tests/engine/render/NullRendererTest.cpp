/*
 * Checks the renderer that draws nothing but still keeps the rules of a real one. Meshes and
 * textures are created, checked and handed out as handles, and a frame runs from beginFrame
 * through submissions to endFrame. Drawing counts stay at zero and reading pixels back fails with
 * a reason.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshBuilder.h"
#include "engine/render/NullRenderer.h"

using namespace engine;

TEST(NullRenderer, AcceptsAFrameButDrawsNothingAndRefusesReadback) {
    NullRenderer renderer;
    MeshHandle box = renderer.createMesh(mesh::box());
    ASSERT_TRUE(box);
    auto material = std::make_shared<Material>();
    renderer.beginFrame({.widthPx = 1280, .heightPx = 720});
    for (int i = 0; i < 50; ++i) renderer.submit(box, material, glm::mat4(1.0f));
    renderer.drawQuad({.sizePx = {100, 100}});
    renderer.endFrame();
    EXPECT_EQ(renderer.drawCalls(), 0);
    EXPECT_FALSE(renderer.drawsPictures());

    Readback readback = renderer.readPixels();
    EXPECT_FALSE(readback.ok);
    EXPECT_TRUE(readback.image.empty());
    EXPECT_NE(readback.error.find("no GL context"), std::string::npos) << readback.error;
}

TEST(NullRenderer, HandlesGoStaleWhenDestroyedEvenIfTheSlotIsReused) {
    NullRenderer renderer;
    MeshHandle first = renderer.createMesh(mesh::box());
    renderer.destroyMesh(first);
    EXPECT_FALSE(renderer.isAlive(first));
    MeshHandle second = renderer.createMesh(mesh::box());
    // Both handles name the same slot, so isAlive must tell them apart by more than the slot
    // number.
    EXPECT_EQ(second.slot, first.slot);
    EXPECT_FALSE(renderer.isAlive(first));
    EXPECT_TRUE(renderer.isAlive(second));
    renderer.destroyMesh(first);  // stale: must not free the new occupant
    EXPECT_TRUE(renderer.isAlive(second));
    EXPECT_FALSE(renderer.isAlive(MeshHandle{}));
}

TEST(NullRenderer, RefusesDamagedMeshesAndPictures) {
    NullRenderer renderer;
    MeshData broken = mesh::box();
    // The extra index points far beyond the box's vertices and also leaves a last triangle
    // incomplete.
    broken.indices.push_back(9999);
    EXPECT_FALSE(renderer.createMesh(broken));

    // The last picture has exactly the bytes its size calls for, so only its width can be the
    // cause of the refusal.
    const Image pictures[] = {
        {},                                          // empty
        {2, 2, std::vector<std::uint8_t>(15)},       // one byte short
        {-1, 4, {}},                                 // negative size
        {8192, 1, std::vector<std::uint8_t>(8192 * 4)},  // wider than any texture we allow
    };
    for (const Image& picture : pictures) EXPECT_FALSE(renderer.createTexture(picture)) << picture.width;
    TextureHandle good = renderer.createTexture({1, 1, {1, 2, 3, 4}});
    ASSERT_TRUE(good);
    EXPECT_FALSE(renderer.updateTexture(good, pictures[1]));
    // An update may change the size: the texture goes from 1 x 1 to 2 x 1, which takes 2 * 4 = 8
    // bytes.
    EXPECT_TRUE(renderer.updateTexture(good, {2, 1, std::vector<std::uint8_t>(8)}));
}
