/*
 * Opens the window first because the GL renderer draws with its context, and falls back to the
 * null renderer when either step fails, so what open() returns holds a renderer either way.
 */
#include "engine/render/Graphics.h"

#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"

namespace engine {

Graphics Graphics::open(const WindowDef& def, Log& log, const std::filesystem::path& programFolder) {
    Graphics graphics;
    graphics.window = Window::open(def, log);
    if (graphics.window) {
        graphics.renderer = GlRenderer::create(def.dialect, log, programFolder);
        if (!graphics.renderer) graphics.window.reset();
    }
    if (!graphics.renderer) {
        log.warning("graphics: no GL context, drawing nothing (pictures cannot be captured)");
        graphics.renderer = std::make_unique<NullRenderer>();
    }
    return graphics;
}

Graphics& Graphics::operator=(Graphics&& other) noexcept {
    if (this != &other) {
        // The old renderer must go while its window still stands; moving the members in
        // declaration order would replace the window first.
        renderer.reset();
        window = std::move(other.window);
        renderer = std::move(other.renderer);
    }
    return *this;
}

}  // namespace engine
