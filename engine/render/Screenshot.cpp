#include "engine/render/Screenshot.h"

#include "engine/io/FileIo.h"
#include "engine/io/ImageCodec.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
constexpr int kJpegQuality = 88;
}  // namespace

Result<> saveScreenshot(RenderSystem& renderSystem, Runtime& runtime, const std::filesystem::path& file,
                        int pngLevel) {
    Readback picture = renderSystem.capture(runtime);
    if (!picture.ok) return Result<>::failure("screenshot: " + picture.error);
    // A picture meant for the game's own content (a photo-like shot) is far smaller as a JPEG.
    const std::string extension = file.extension().string();
    const bool jpeg = extension == ".jpg" || extension == ".jpeg";
    auto png = jpeg ? encodeJpeg(picture.image, kJpegQuality) : encodePng(picture.image, pngLevel);
    if (!png) return Result<>::failure("screenshot: " + png.error());
    if (file.has_parent_path()) {
        if (Result<> made = createDirectories(file.parent_path()); !made) return made;
    }
    return writeFileAtomic(file, png.value());
}

}  // namespace engine
