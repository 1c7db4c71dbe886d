/*
 * Checks that a window's size, position and fullscreen state survive a round trip through the
 * settings store, that command line options win only where they were given, and that damaged
 * stored values give way to defaults. Each fixture test opens its own store in a scratch folder. A
 * separate test covers the frame length used when vsync is off.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/app/AppOptions.h"
#include "engine/core/FrameSettings.h"
#include "engine/app/WindowPlacement.h"
#include "engine/prefs/SettingsStore.h"
#include "tests/support/TestFolder.h"

namespace engine {
namespace {

class WindowPlacementTest : public ::testing::Test {
protected:
    testsupport::TestFolder scratch;
    // Initialised from scratch, so it has to stay declared after it.
    std::filesystem::path folder = scratch.path();
    Log log;
    std::unique_ptr<SettingsStore> store;

    void SetUp() override {
        log.setQuiet(true);
        store = SettingsStore::open(folder / "settings.db", log);
        // The tests dereference store without checking, so a failed open must stop them here.
        ASSERT_TRUE(store);
    }
    void TearDown() override { store.reset(); }

};

TEST_F(WindowPlacementTest, AWindowLeftFullscreenAtSomeSizeComesBackSoAndTheCommandLineWins) {
    AppOptions defaults;
    WindowPlacement first = readWindowPlacement(*store, defaults);
    EXPECT_EQ(first.size, glm::ivec2(1280, 720));
    EXPECT_FALSE(first.position);
    EXPECT_FALSE(first.fullscreen);

    writeWindowPlacement(*store, {{1600, 900}, glm::ivec2{-1200, 40}, true});
    WindowPlacement again = readWindowPlacement(*store, defaults);
    EXPECT_EQ(again.size, glm::ivec2(1600, 900));
    ASSERT_TRUE(again.position);
    EXPECT_EQ(*again.position, glm::ivec2(-1200, 40)) << "a display left of the main one";
    EXPECT_TRUE(again.fullscreen);

    AppOptions given;
    given.widthPixels = 800;
    given.heightPixels = 600;
    given.sizeGiven = true;
    // A plain false is also the default, so the separate flag is what tells "not asked for" from
    // "asked for a window". The stored true therefore stands.
    given.fullscreen = false;
    given.fullscreenGiven = false;
    WindowPlacement asked = readWindowPlacement(*store, given);
    EXPECT_EQ(asked.size, glm::ivec2(800, 600));
    EXPECT_TRUE(asked.fullscreen) << "the command line said nothing of fullscreen";
    given.fullscreenGiven = given.fullscreen = true;
    // Store and command line now disagree, so a true result can only come from the option.
    store->setInt("window.fullscreen", 0);
    EXPECT_TRUE(readWindowPlacement(*store, given).fullscreen);
}

TEST_F(WindowPlacementTest, DamagedStoredValuesFallBackToTheDefaults) {
    struct Case {
        int width, height, x, y;
        glm::ivec2 size;
        bool hasPosition;
    };
    // Size and position are judged apart, but each as a pair. 20000x900 loses its good height too,
    // while its position is kept; an x of 2000000 drops the position and leaves 1024x768 alone.
    const Case cases[] = {
        {0, 720, 10, 10, {1280, 720}, true},
        {-5, -5, 10, 10, {1280, 720}, true},
        {20000, 900, 10, 10, {1280, 720}, true},
        {1024, 768, 2000000, 0, {1024, 768}, false},
    };
    for (const Case& c : cases) {
        store->setInt("window.width", c.width);
        store->setInt("window.height", c.height);
        store->setInt("window.x", c.x);
        store->setInt("window.y", c.y);
        WindowPlacement p = readWindowPlacement(*store, AppOptions{});
        EXPECT_EQ(p.size, c.size) << c.width << "x" << c.height;
        EXPECT_EQ(p.position.has_value(), c.hasPosition) << c.x;
    }
    // The last case left a height of 768 behind. Getting 720 back shows that one unreadable side
    // discards both.
    store->setString("window.width", "wide");
    EXPECT_EQ(readWindowPlacement(*store, AppOptions{}).size, glm::ivec2(1280, 720)) << "a text where a number belongs";
}

TEST(FrameSettings, FramesWithoutVsyncLastOneRefreshOfTheDisplay) {
    struct Case {
        int hz;
        long micros;
    };
    // Microseconds are cut, not rounded: 1000000 / 60 = 16666.67 gives 16666. Rates that are zero,
    // negative or implausible, such as 5 and 100000, count as 60 Hz.
    const Case cases[] = {{60, 16666}, {144, 6944}, {75, 13333}, {0, 16666}, {-1, 16666}, {5, 16666}, {100000, 16666}};
    for (const Case& c : cases) EXPECT_EQ(shortestFrame(c.hz).count(), c.micros) << c.hz;
}

}  // namespace
}  // namespace engine
