#pragma once

#include <filesystem>

#include "engine/core/Result.h"

namespace engine {

class RenderSystem;
class Runtime;

// Draws the scene as it stands and writes it as a PNG, or a JPEG for a name ending in .jpg or .jpeg
// (creating the folder). Fails with the reason when no picture can be drawn (the null renderer)
// or the file cannot be written.
// Level 3 compresses about as well as the default at a fraction of the time.
Result<> saveScreenshot(RenderSystem& renderSystem, Runtime& runtime, const std::filesystem::path& file,
                        int pngLevel = 3);

}  // namespace engine
