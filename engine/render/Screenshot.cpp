#include "engine/render/Screenshot.h"

#include "engine/io/FileIo.h"
#include "engine/io/ImageCodec.h"
#include "engine/render/RenderSystem.h"

namespace engine {

IoStatus saveScreenshot(RenderSystem& renderSystem, Runtime& runtime, const std::filesystem::path& file,
                        int pngLevel) {
    Readback picture = renderSystem.capture(runtime);
    if (!picture.ok) return IoStatus::failure("screenshot: " + picture.error);
    auto png = encodePng(picture.image, pngLevel);
    if (!png) return IoStatus::failure("screenshot: " + png.error());
    if (file.has_parent_path()) {
        if (IoStatus made = createDirectories(file.parent_path()); !made) return made;
    }
    return writeFileAtomic(file, png.value());
}

}  // namespace engine
