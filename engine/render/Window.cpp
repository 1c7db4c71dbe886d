/*
 * Opens an SDL window with a GL context and passes size, placement, fullscreen and vsync requests
 * on to SDL. Opening runs in a fixed order: video subsystem, GL attributes, window, context, swap
 * interval. The destructor takes the same things down in reverse. Headless windows refuse or
 * ignore requests that concern a visible display.
 */
#include "engine/render/Window.h"

#include <algorithm>

#include <SDL.h>

namespace engine {

std::unique_ptr<Window> Window::open(const WindowDef& def, Log& log) {
    // The hint has to come before the video subsystem starts, which is when SDL picks its driver.
    if (def.headless) {
        // Left unset, SDL tries Wayland and X first and prints errors on a machine with neither.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log.error(std::string("window: SDL video failed: ") + SDL_GetError());
        return nullptr;
    }
    // Made only once SDL video is up, because its destructor shuts that subsystem down. Each early
    // return below relies on that destructor to release whatever exists so far.
    std::unique_ptr<Window> window(new Window());
    window->dialect_ = def.dialect;
    window->headless_ = def.headless;

    bool es = def.dialect == GlDialect::Es300;
    // SDL reads these attributes while creating the window and context, so they must be set first.
    // The version asked for, 3.0 for ES or 3.3 core, matches the version line shaderSource()
    // writes for the same dialect.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);  // SDL's default of 16 bands at city distances
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (def.fullscreen && !def.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!def.headless) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.hidden && !def.headless) flags |= SDL_WINDOW_HIDDEN;
    // A size from a settings file may be anything; beyond 16k no surface would be made anyway.
    int width = def.widthPx > 0 ? std::min(def.widthPx, 16384) : 1280;
    int height = def.heightPx > 0 ? std::min(def.heightPx, 16384) : 720;
    window->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                       height, flags);
    if (!window->window_) {
        log.error(std::string("window: cannot create the window: ") + SDL_GetError());
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        log.error(std::string("window: no GL context: ") + SDL_GetError());
        return nullptr;
    }
    window->fullscreen_ = def.fullscreen && !def.headless;
    // Acts on the current context, which SDL_GL_CreateContext has just made current. A refusal is
    // logged only if vsync was wanted, and the window is still returned.
    if (SDL_GL_SetSwapInterval(def.vsync && !def.headless ? 1 : 0) != 0 && def.vsync && !def.headless) {
        log.warning(std::string("window: vsync unavailable: ") + SDL_GetError());
    }
    return window;
}

// The context goes before the window it was made for, and the subsystem last. Both pointers may be
// null when opening stopped halfway.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::drawableSizePx() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {width, height};
}

bool Window::setFullscreen(bool fullscreen) {
    if (headless_) return false;
    // The flag changes only after SDL accepts the switch, so isFullscreen() keeps the old state on
    // failure.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
    fullscreen_ = fullscreen;
    return true;
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

glm::ivec2 Window::sizePx() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {width, height};
}

glm::ivec2 Window::positionPx() const {
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    return {x, y};
}

void Window::place(glm::ivec2 size, const glm::ivec2* position) {
    if (headless_) return;
    // Clamped to at least 1, so a stored size of zero or less still gives a valid window.
    SDL_SetWindowSize(window_, std::clamp(size.x, 1, 16384), std::clamp(size.y, 1, 16384));
    // A display that was unplugged since must not leave the window out of sight: its title bar
    // has to fall on some display now.
    bool onDisplay = false;
    if (position) {
        for (int i = 0; i < SDL_GetNumVideoDisplays() && !onDisplay; ++i) {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
            // Tests a point 40 right of and 10 below the corner. On a display starting at (0, 0),
            // a position of (-30, 0) tests (10, 10) and is kept, while (-50, 0) tests (-10, 10)
            // and is not.
            SDL_Point corner{position->x + 40, position->y + 10};
            onDisplay = SDL_PointInRect(&corner, &bounds);
        }
    }
    // A null position also ends up centred, since the search is skipped.
    if (onDisplay) SDL_SetWindowPosition(window_, position->x, position->y);
    else SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void Window::show() {
    if (!headless_) SDL_ShowWindow(window_);
}

bool Window::setVsync(bool on) {
    if (headless_) return false;
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

// Asked afresh on each call, so the answer follows the window to another display.
int Window::refreshRateHz() const {
    int display = SDL_GetWindowDisplayIndex(window_);
    SDL_DisplayMode mode;
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

}  // namespace engine
