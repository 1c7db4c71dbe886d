/*
 * Checks how identical mesh uploads are recognised and shared. uploadKey() turns vertex and index
 * bytes into a key; SharedUploads finds an upload by that key and counts its users, and release()
 * takes the id given to add() and tells the caller when to delete.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "engine/render/SharedUploads.h"

using namespace engine::render_detail;

namespace {

std::vector<std::byte> bytes(std::initializer_list<int> values) {
    std::vector<std::byte> out;
    for (int v : values) out.push_back(std::byte(v));
    return out;
}

TEST(UploadKey, TellsApartEveryChangeOfContentOrOfWhereTheVerticesEnd) {
    // Eleven bytes is not a multiple of 4 or 8, so some are left over after the last whole word.
    const std::vector<std::byte> vertices = bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    const std::vector<std::byte> indices = bytes({0, 0, 1, 0, 2, 0});
    const UploadKey key = uploadKey(vertices, indices);
    EXPECT_EQ(key, uploadKey(bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), bytes({0, 0, 1, 0, 2, 0})));

    struct Case {
        const char* what;
        std::vector<std::byte> vertices, indices;
    };
    // The split case joins up to the same 17 bytes as the original, so the key has to depend on
    // where the vertices end as well as on the content.
    const Case cases[] = {
        {"a byte of the first word", bytes({1, 2, 3, 9, 5, 6, 7, 8, 9, 10, 11}), indices},
        {"a byte of the tail past the last whole word", bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}), indices},
        {"a byte of the indices", vertices, bytes({0, 0, 2, 0, 1, 0})},
        {"a zero added to the vertices", bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}), indices},
        {"the same bytes split elsewhere", bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), bytes({11, 0, 0, 1, 0, 2, 0})},
        {"no indices", vertices, {}},
    };
    for (const Case& c : cases) EXPECT_NE(uploadKey(c.vertices, c.indices), key) << c.what;
}

TEST(SharedUploads, AnUploadLastsUntilItsLastUserLetsGoAndIsThenForgotten) {
    SharedUploads<int> uploads;
    const UploadKey car = uploadKey(bytes({1, 2, 3}), bytes({0, 1, 2}));
    const UploadKey wheel = uploadKey(bytes({4, 5, 6}), bytes({0, 1, 2}));
    EXPECT_EQ(uploads.share(car), nullptr);
    uploads.add(car, 7, 70);
    uploads.add(wheel, 8, 80);

    // add() counted the first user and each successful share() adds one more, so three releases
    // are needed below. The earlier miss counted nobody.
    const int* shared = uploads.share(car);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(*shared, 70);
    ASSERT_NE(uploads.share(car), nullptr);  // three users now

    EXPECT_FALSE(uploads.release(7));
    EXPECT_FALSE(uploads.release(7));
    EXPECT_TRUE(uploads.release(7)) << "the last user deletes it";
    // Its GL names may be handed to something else now: the same content must be uploaded anew.
    EXPECT_EQ(uploads.share(car), nullptr);
    EXPECT_EQ(*uploads.share(wheel), 80) << "another upload is not touched";

    EXPECT_TRUE(uploads.release(99)) << "an upload that was never shared is deleted by its one user";
}

}  // namespace
