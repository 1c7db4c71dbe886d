/*
 * Opens headless windows in both GL dialects and checks their size, their refusal to go fullscreen
 * and the default used for unusable sizes.
 */
#include <gtest/gtest.h>

#include "engine/render/Window.h"

using namespace engine;

TEST(Window, HeadlessWindowHasTheAskedSizeAndStaysWindowed) {
    Log log;
    log.setQuiet(true);
    for (GlDialect dialect : {GlDialect::Desktop330, GlDialect::Es300}) {
        auto window = Window::open({.widthPx = 640, .heightPx = 360, .headless = true, .dialect = dialect}, log);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->drawableSizePx(), glm::ivec2(640, 360));
        EXPECT_TRUE(window->headless());
        EXPECT_EQ(window->dialect(), dialect);
        // There is no screen to fill when headless.
        EXPECT_FALSE(window->setFullscreen(true));
        // The refused request must not leave the window marked as fullscreen.
        EXPECT_FALSE(window->isFullscreen());
        window->swap();
    }
}

// A negative width and a zero height are both replaced, giving 1280 x 720 and not a failed open.
TEST(Window, NonsenseSizesFallBackToTheDefault) {
    Log log;
    log.setQuiet(true);
    auto window = Window::open({.widthPx = -5, .heightPx = 0, .headless = true}, log);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->drawableSizePx(), glm::ivec2(1280, 720));
}
