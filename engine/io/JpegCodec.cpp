/*
 * Decodes JPEG data to RGBA and encodes RGBA to JPEG through libjpeg. Each direction has a public
 * function that owns the C++ objects and builds the messages, and a raw function that drives the
 * library. A library error, a warning or a scan count over the limit jumps back into the raw
 * function, which destroys the codec state and returns false. What went wrong travels out through
 * the error manager and the target struct, both owned by the public function.
 */
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>
#include <string>

#include "engine/io/ImageCodec.h"
#include "engine/io/ImageLimitsCheck.h"

namespace engine {

namespace {

// A progressive file can hold thousands of tiny scans that each cost a full pass over the
// coefficients; real pictures use around ten.
constexpr int maxJpegScans = 500;

// libjpeg's default error handler calls exit(). Ours records the message and longjmps back
// to the one frame that set the jump, which holds only plain data.
struct JpegErrorManager {
    // Must stay the first member: libjpeg hands back a pointer to it, which the handlers cast to
    // the whole struct.
    jpeg_error_mgr base;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Must not return, since libjpeg carries on as if nothing happened if its error handler does. The
// message is formatted before the jump, while `cinfo` still holds the error's code and parameters.
[[noreturn]] void failJpeg(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// A warning means corrupt data that libjpeg would fill in grey; treat it as damage.
void onJpegMessage(j_common_ptr cinfo, int level) {
    // libjpeg gives warnings level -1 and trace messages 0 or higher, so traces are ignored.
    if (level < 0) failJpeg(cinfo);
}

void onJpegProgress(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    auto* decoder = reinterpret_cast<j_decompress_ptr>(cinfo);
    // Scans count from 1, so scan 501 is the first one refused.
    if (decoder->input_scan_number > maxJpegScans) {
        auto* errors = reinterpret_cast<JpegErrorManager*>(cinfo->err);
        std::snprintf(errors->message, sizeof(errors->message), "more than %d scans", maxJpegScans);
        std::longjmp(errors->jump, 1);
    }
}

void installErrorManager(JpegErrorManager* errors, j_common_ptr cinfo) {
    // Fills in all the default handlers, so the two replacements have to come after it. The whole
    // installation precedes creating the codec, because creation can already fail.
    cinfo->err = jpeg_std_error(&errors->base);
    errors->base.error_exit = failJpeg;
    errors->base.emit_message = onJpegMessage;
    errors->message[0] = '\0';
}

// Carries the reason for a refusal out to the caller, which can build strings freely.
struct JpegDecodeTarget {
    Image* image;
    const ImageLimits* limits;
    // Set, before any pixel allocation, when the header's size is refused.
    bool sizeRefused;
    std::uint64_t refusedWidth;
    std::uint64_t refusedHeight;
    bool outOfMemory;
};

// Holds only trivially destructible locals: libjpeg's error handler longjmps back into it.
// Returns false with errors->message (or target->sizeError) set on failure.
bool decodeJpegRaw(const std::uint8_t* data, std::size_t size, JpegErrorManager* errors, JpegDecodeTarget* target) {
    jpeg_decompress_struct cinfo;
    // Zeroed so that the destroy call after a jump works even if creation failed early: libjpeg
    // skips its cleanup while the memory manager pointer is null.
    std::memset(&cinfo, 0, sizeof(cinfo));
    installErrorManager(errors, reinterpret_cast<j_common_ptr>(&cinfo));
    // Returns 0 when first set and 1 when a handler jumps here, so this branch is the cleanup for
    // every library failure below.
    if (setjmp(errors->jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // Set after creation, which clears the struct apart from the error manager and client data.
    errors->progress.progress_monitor = onJpegProgress;
    cinfo.progress = &errors->progress;
    // A bound on libjpeg's own working memory (coefficient buffers of progressive files).
    cinfo.mem->max_memory_to_use = 3 * target->limits->maxDecodedBytes;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // The message is built by the caller: no std::string may live in this frame.
    if (!imageSizeAllowed(cinfo.image_width, cinfo.image_height, *target->limits)) {
        target->refusedWidth = cinfo.image_width;
        target->refusedHeight = cinfo.image_height;
        target->sizeRefused = true;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // libjpeg can turn these three into RGBA itself. Others, such as CMYK, have no such conversion
    // and are refused before decompression starts.
    switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_RGB:
    case JCS_YCbCr: break;
    default:
        std::snprintf(errors->message, sizeof(errors->message), "unsupported colour space %d",
                      static_cast<int>(cinfo.jpeg_color_space));
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Asks libjpeg-turbo for four bytes a pixel with opaque alpha, matching `Image`. It has to be
    // set before decompression starts.
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    Image& image = *target->image;
    image.width = static_cast<int>(cinfo.output_width);
    image.height = static_cast<int>(cinfo.output_height);
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4u;
    bool allocated = true;
    // The exception is turned into a flag here, so it cannot leave this function and skip the
    // destroy call.
    try {
        image.rgba.assign(stride * static_cast<std::size_t>(image.height), 0xFF);
    } catch (const std::bad_alloc&) {
        allocated = false;
    }
    if (!allocated) {
        target->outOfMemory = true;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // `jpeg_read_scanlines` advances `output_scanline` itself. For a width of 100 the stride is
    // 400, so row 3 is written from byte 1200.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.rgba.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// A destination that appends to a vector. Plain data only: libjpeg longjmps over it.
struct JpegEncodeTarget {
    // First member for the same reason as in the error manager: `cinfo->dest` is cast back to the
    // whole struct.
    jpeg_destination_mgr base;
    std::vector<std::uint8_t>* bytes;
    // Bytes of finished output. The vector itself is longer while encoding, as it also holds the
    // chunk being filled.
    std::size_t used;
    bool outOfMemory;
};

constexpr std::size_t jpegChunkBytes = 64 * 1024;

// Adds one chunk after the bytes in use: with 65536 used, the vector becomes 131072 long. The
// resize may move the storage, so the write pointer is taken afresh each time. Failure is returned
// rather than raised, which lets the callers jump only after the catch block has been left.
bool growJpegTarget(JpegEncodeTarget* target) {
    bool grown = true;
    try {
        target->bytes->resize(target->used + jpegChunkBytes);
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    if (!grown) return false;
    target->base.next_output_byte = target->bytes->data() + target->used;
    target->base.free_in_buffer = jpegChunkBytes;
    return true;
}

void startJpegTarget(j_compress_ptr cinfo) {
    auto* target = reinterpret_cast<JpegEncodeTarget*>(cinfo->dest);
    target->used = 0;
    if (!growJpegTarget(target)) {
        // Tells the public function to report memory, whatever text the error handler formats.
        target->outOfMemory = true;
        cinfo->err->msg_code = JERR_OUT_OF_MEMORY;
        (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
    }
}

// The pointer and free count in the struct may be out of date at this call, because the encoder
// works on its own copies. The amount used is therefore taken from the vector's length.
boolean emptyJpegTarget(j_compress_ptr cinfo) {
    auto* target = reinterpret_cast<JpegEncodeTarget*>(cinfo->dest);
    // libjpeg asks for more room only when the whole buffer is full.
    target->used = target->bytes->size();
    if (!growJpegTarget(target)) {
        target->outOfMemory = true;
        cinfo->err->msg_code = JERR_OUT_OF_MEMORY;
        (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
    }
    // FALSE would ask libjpeg to suspend compression, which the loop in `encodeJpegRaw` does not
    // handle.
    return TRUE;
}

void finishJpegTarget(j_compress_ptr cinfo) {
    auto* target = reinterpret_cast<JpegEncodeTarget*>(cinfo->dest);
    // The last chunk is usually only partly filled: 131072 bytes with 30000 free leave 101072 of
    // output.
    target->used = target->bytes->size() - target->base.free_in_buffer;
}

// The row buffer comes from the caller because a vector living in this frame would have its
// destructor skipped by a jump. It must hold three bytes for each pixel of a row.
bool encodeJpegRaw(const Image& image, int quality, JpegErrorManager* errors, JpegEncodeTarget* target,
                   std::uint8_t* rowScratch) {
    jpeg_compress_struct cinfo;
    std::memset(&cinfo, 0, sizeof(cinfo));
    installErrorManager(errors, reinterpret_cast<j_common_ptr>(&cinfo));
    if (setjmp(errors->jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    target->base.init_destination = startJpegTarget;
    target->base.empty_output_buffer = emptyJpegTarget;
    target->base.term_destination = finishJpegTarget;
    cinfo.dest = &target->base;
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; the quality comes
    // after, since the defaults would reset it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4u;
    while (cinfo.next_scanline < cinfo.image_height) {
        const std::uint8_t* source = image.rgba.data() + stride * cinfo.next_scanline;
        for (int x = 0; x < image.width; ++x) {
            // Copies red, green and blue and leaves alpha behind: pixel 2 goes from source byte 8
            // to row byte 6.
            std::memcpy(rowScratch + 3 * x, source + 4 * x, 3);
        }
        JSAMPROW row = rowScratch;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

Result<Image> decodeJpeg(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    if (bytes.empty()) return Result<Image>::failure("jpeg: no data");
    // These objects live outside the frame that is jumped into, so they are destroyed normally
    // after a failure. A partly decoded picture is dropped with them.
    JpegErrorManager errors;
    Image image;
    JpegDecodeTarget target{&image, &limits, false, 0, 0, false};
    if (!decodeJpegRaw(bytes.data(), bytes.size(), &errors, &target)) {
        if (target.sizeRefused) {
            return Result<Image>::failure("jpeg: " + checkImageSize(target.refusedWidth, target.refusedHeight, limits));
        }
        if (target.outOfMemory) return Result<Image>::failure("jpeg: out of memory");
        return Result<Image>::failure(std::string("jpeg: ") + errors.message);
    }
    return Result<Image>::success(std::move(image));
}

Result<std::vector<std::uint8_t>> encodeJpeg(const Image& image, int quality) {
    using Bytes = Result<std::vector<std::uint8_t>>;
    // The raw encoder computes row addresses from width and height alone, so a buffer of another
    // size has to be stopped here.
    if (const char* shape = imageShapeError(image); *shape != '\0') return Bytes::failure(std::string("jpeg: ") + shape);
    if (image.width > 65500 || image.height > 65500) return Bytes::failure("jpeg: picture too large");
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width) * 3u);
    JpegErrorManager errors;
    std::vector<std::uint8_t> bytes;
    JpegEncodeTarget target{};
    target.bytes = &bytes;
    // Clamped to 1 to 100, so a quality of 0 encodes as 1 and 150 as 100.
    if (!encodeJpegRaw(image, std::clamp(quality, 1, 100), &errors, &target, row.data())) {
        return Bytes::failure(target.outOfMemory ? std::string("jpeg: out of memory")
                                                  : std::string("jpeg: ") + errors.message);
    }
    // Cuts off the unfilled rest of the last chunk.
    bytes.resize(target.used);
    return Bytes::success(std::move(bytes));
}

}  // namespace engine
