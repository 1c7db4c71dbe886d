#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/render/ShaderSource.h"

struct SDL_Window;

namespace engine {

struct WindowDef {
    std::string title = "Parkline";
    int widthPx = 1280;
    int heightPx = 720;
    // No X server or display: SDL's offscreen driver still gives a real GL context (software
    // rendered) so frames can be captured.
    bool headless = false;
    bool vsync = true;  // ignored headless, where frames run as fast as they can
    bool resizable = true;
    bool fullscreen = false;
    // Made hidden, to be placed and shown by the caller (a remembered size and position).
    bool hidden = false;
    GlDialect dialect = GlDialect::Desktop330;
};

// An SDL window that owns a current GL context (depth 24). One window per process is the
// intended use; SDL's video subsystem is held for the window's life.
class Window {
public:
    // Empty, with the reason logged, when SDL or the GL context cannot be had.
    static std::unique_ptr<Window> open(const WindowDef& def, Log& log);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Pixels of the drawing surface; differs from the window size on high-density screens.
    glm::ivec2 drawableSizePx() const;
    bool setFullscreen(bool fullscreen);
    bool isFullscreen() const { return fullscreen_; }
    void swap();

    // The window's own size and top-left corner in desktop coordinates (not drawable pixels).
    glm::ivec2 sizePx() const;
    glm::ivec2 positionPx() const;
    // Sizes the window and puts it at `position` when that lies on a display; otherwise it is
    // centred on the first display.
    void place(glm::ivec2 size, const glm::ivec2* position);
    void show();
    // 0 stops waiting for the display's refresh; false when the driver refuses.
    bool setVsync(bool on);
    // The refresh rate of the display the window is on, 0 when the system does not say.
    int refreshRateHz() const;

    GlDialect dialect() const { return dialect_; }
    bool headless() const { return headless_; }
    // For the input layer, which matches SDL events to this window.
    SDL_Window* sdlWindow() const { return window_; }

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GlDialect dialect_ = GlDialect::Desktop330;
    bool headless_ = false;
    bool fullscreen_ = false;
};

}  // namespace engine
