#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine {

// A window with its renderer, or the null renderer alone when no GL context can be had: the
// game runs either way, and only a captured picture can tell the difference (its readback
// fails with the reason). Destroys the renderer before the window whose context it uses.
struct Graphics {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;

    // `programFolder`: where the renderer keeps its linked programs between runs (none when
    // empty; see ProgramBinaryCache).
    static Graphics open(const WindowDef& def, Log& log, const std::filesystem::path& programFolder = {});

    Graphics() = default;
    Graphics(Graphics&&) = default;
    Graphics& operator=(Graphics&& other) noexcept;
    ~Graphics() { renderer.reset(); }
};

}  // namespace engine
