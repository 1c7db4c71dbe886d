#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>

#include "engine/io/ImageCodec.h"
#include "engine/io/ImageLimitsCheck.h"

namespace engine {

namespace {

// Deletes libpng's simplified reader state on every path out of decodePng.
struct PngImageGuard {
    png_image* image;
    ~PngImageGuard() { png_image_free(image); }
};

// libpng stops reading once it has the pixels, so a file cut inside its final chunk would
// pass. Walking the chunk list up to the end chunk catches that without reading any data.
bool pngReachesEndChunk(std::span<const std::uint8_t> bytes) {
    std::size_t at = 8;
    while (bytes.size() - at >= 12) {
        const std::uint32_t length = (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
                                     (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
        if (length > 0x7FFFFFFFu || length > bytes.size() - at - 12) return false;
        if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0) return true;
        at += 12 + length;
    }
    return false;
}

}  // namespace

Result<Image> decodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    // libpng's simplified reader keeps its setjmp inside libpng and reports failures in
    // `message`, so no longjmp ever crosses a frame of ours.
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    PngImageGuard guard{&png};
    if (bytes.empty()) return Result<Image>::failure("png: no data");
    if (bytes.size() < 8) return Result<Image>::failure("png: not a png file");
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        return Result<Image>::failure(std::string("png: ") + png.message);
    }
    if (std::string sizeError = checkImageSize(png.width, png.height, limits); !sizeError.empty()) {
        return Result<Image>::failure("png: " + sizeError);
    }
    if (!pngReachesEndChunk(bytes)) return Result<Image>::failure("png: truncated before the end chunk");
    png.format = PNG_FORMAT_RGBA;
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    try {
        image.rgba.resize(PNG_IMAGE_SIZE(png));
    } catch (const std::bad_alloc&) {
        return Result<Image>::failure("png: out of memory");
    }
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        return Result<Image>::failure(std::string("png: ") + png.message);
    }
    return Result<Image>::success(std::move(image));
}

namespace {

// Filled by libpng's write callback. Plain data only: png_error longjmps over the callback.
struct PngWriteTarget {
    std::vector<std::uint8_t>* bytes;
    bool outOfMemory;
};

void writePngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* target = static_cast<PngWriteTarget*>(png_get_io_ptr(png));
    bool failed = false;
    try {
        target->bytes->insert(target->bytes->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    // The exception object is gone before libpng jumps away.
    if (failed) {
        target->outOfMemory = true;
        png_error(png, "out of memory");
    }
}

void flushPngBytes(png_structp) {}

void silentPngWarning(png_structp, png_const_charp) {}

// Holds only trivially destructible locals: libpng's error handler longjmps back into it.
// Returns an error message or nullptr.
const char* writePngRaw(const Image& image, int level, PngWriteTarget* target) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, silentPngWarning);
    if (png == nullptr) return "cannot create the png writer";
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return "cannot create the png writer";
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return target->outOfMemory ? "out of memory" : "png writer failed";
    }
    png_set_write_fn(png, target, writePngBytes, flushPngBytes);
    png_set_compression_level(png, level);
    // Trying every row filter is most of the cost of a fast level; one cheap filter keeps
    // screenshots quick, while higher levels still search for the smallest file.
    if (level <= 3) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4u;
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, image.rgba.data() + stride * static_cast<std::size_t>(y));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return nullptr;
}

}  // namespace

Result<std::vector<std::uint8_t>> encodePng(const Image& image, int level) {
    using Bytes = Result<std::vector<std::uint8_t>>;
    if (const char* shape = imageShapeError(image); *shape != '\0') return Bytes::failure(std::string("png: ") + shape);
    if (image.width > 0x7FFFFFFF / 4) return Bytes::failure("png: picture too wide");
    std::vector<std::uint8_t> bytes;
    PngWriteTarget target{&bytes, false};
    if (const char* error = writePngRaw(image, std::clamp(level, 0, 9), &target)) {
        return Bytes::failure(std::string("png: ") + error);
    }
    return Bytes::success(std::move(bytes));
}

}  // namespace engine
