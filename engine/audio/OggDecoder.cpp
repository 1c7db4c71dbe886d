/*
 * Decodes an Ogg Vorbis file held in memory to interleaved float samples through libvorbisfile.
 * The library pulls bytes through three callbacks, which share a MemoryStream with the span and a
 * read position. decodeOgg() opens the stream, checks the layout, then appends block after block
 * until the data ends or an error is set; an error discards what was decoded so far.
 */
#include <cstring>

#include <vorbis/vorbisfile.h>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

struct MemoryStream {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

size_t readStream(void* out, size_t size, size_t count, void* source) {
    auto& s = *static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    const size_t wanted = size * count;
    const size_t left = s.bytes.size() - s.pos;
    // Hands out whole items, as fread does: with 5 bytes left, a request for 4 items of 2 bytes
    // comes down to 5 / 2 * 2 = 4 bytes and returns 2.
    const size_t n = (wanted < left ? wanted : left) / size * size;
    std::memcpy(out, s.bytes.data() + s.pos, n);
    s.pos += n;
    return n / size;
}

int seekStream(void* source, ogg_int64_t offset, int whence) {
    auto& s = *static_cast<MemoryStream*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s.pos);
    else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(s.bytes.size());
    const ogg_int64_t target = base + offset;
    // The end itself is a valid target. Keeping pos within the span is what stops the subtraction
    // in readStream() from wrapping.
    if (target < 0 || target > static_cast<ogg_int64_t>(s.bytes.size())) return -1;
    s.pos = static_cast<size_t>(target);
    return 0;
}

long tellStream(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->pos); }

}  // namespace

ClipResult decodeOgg(std::span<const uint8_t> bytes, std::string_view name, const ClipLimits& limits) {
    if (bytes.size() > limits.maxFileBytes) return {nullptr, "file too large"};
    MemoryStream stream{bytes};
    OggVorbis_File file;
    // There is no close callback: the bytes belong to the caller, and stream outlives the
    // ov_clear() call.
    const ov_callbacks callbacks{readStream, seekStream, nullptr, tellStream};
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) return {nullptr, "not an Ogg Vorbis file"};

    ClipResult result;
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || (info->channels != 1 && info->channels != 2)) {
        result.error = "only mono and stereo are supported";
    } else if (info->rate < 1000 || info->rate > 192000) {
        result.error = "unsupported sample rate";
    } else {
        auto clip = std::make_shared<AudioClip>();
        clip->name = std::string(name);
        clip->sampleRateHz = static_cast<int>(info->rate);
        clip->channels = info->channels;
        // The header's length may lie; the cap is enforced on what really decodes.
        const double maxFrames = limits.maxDurationSeconds * static_cast<double>(info->rate);
        int section = 0;
        while (true) {
            float** pcm = nullptr;
            const long frames = ov_read_float(&file, &pcm, 4096, &section);
            // A hole is an interruption in the data; decoding carries on after it, so the clip
            // loses that piece instead of failing.
            if (frames == OV_HOLE) continue;
            if (frames < 0) {
                result.error = "damaged Ogg Vorbis stream";
                break;
            }
            if (frames == 0) break;
            // Chained streams may change their layout midway; we do not mix layouts.
            const vorbis_info* now = ov_info(&file, section);
            if (!now || now->channels != clip->channels) {
                result.error = "stream changes its channel count";
                break;
            }
            if (static_cast<double>(clip->frameCount() + frames) > maxFrames) {
                result.error = "clip too long";
                break;
            }
            for (long f = 0; f < frames; ++f) {
                for (int c = 0; c < clip->channels; ++c) {
                    // The library gives one array per channel; looping over frames outside and
                    // channels inside interleaves them.
                    const float v = pcm[c][f];
                    clip->samples.push_back(v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v));
                }
            }
        }
        if (result.error.empty()) result.clip = std::move(clip);
    }
    // Reached on success and failure alike once the file is open, because it then holds decoder
    // memory.
    ov_clear(&file);
    return result;
}

}  // namespace engine
