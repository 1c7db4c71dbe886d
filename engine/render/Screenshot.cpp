#include "engine/render/Screenshot.h"

#include "engine/io/FileIo.h"
#include "engine/io/ImageCodec.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Result<> saveScreenshot(RenderSystem& renderSystem, Runtime& runtime, const std::filesystem::path& file,
                        int pngLevel) {
    Readback picture = renderSystem.capture(runtime);
    if (!picture.ok) return Result<>::failure("screenshot: " + picture.error);
    auto png = encodePng(picture.image, pngLevel);
    if (!png) return Result<>::failure("screenshot: " + png.error());
    if (file.has_parent_path()) {
        if (Result<> made = createDirectories(file.parent_path()); !made) return made;
    }
    return writeFileAtomic(file, png.value());
}

}  // namespace engine
