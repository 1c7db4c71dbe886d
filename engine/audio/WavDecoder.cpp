/*
 * Decodes a RIFF WAVE file to float samples. decodeWav() walks the chunks to note where format and
 * data lie, validates the format fields, and checks the length against the limit before it
 * allocates; then sampleAt() converts the samples one by one. The integer readers build
 * little-endian values from single bytes, so neither alignment nor the machine's byte order
 * matters to them.
 */
#include <cstring>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

// The top byte is cast first because, as an int, a value of 0x80 or more shifted by 24 would run
// into the sign bit.
uint32_t readU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

ClipResult badClip(std::string error) { return {nullptr, std::move(error)}; }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

float sampleAt(const uint8_t* p, uint16_t format, uint16_t bits) {
    if (format == kFormatFloat) {
        float f;
        std::memcpy(&f, p, 4);
        if (!(f >= -1.0f)) return f != f ? 0.0f : -1.0f;  // NaN to silence, -inf to -1
        return f > 1.0f ? 1.0f : f;
    }
    switch (bits) {
    // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 gives about 0.992.
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<int16_t>(readU16(p)) / 32768.0f;
    case 24: {
        int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
        // Carries the 24-bit sign into 32 bits: the bytes FF FF FF read as 16777215 and become -1.
        if (v & 0x800000) v -= 0x1000000;
        return static_cast<float>(v) / 8388608.0f;
    }
    default: return static_cast<float>(static_cast<int32_t>(readU32(p))) / 2147483648.0f;
    }
}

}  // namespace

ClipResult decodeWav(std::span<const uint8_t> bytes, std::string_view name, const ClipLimits& limits) {
    if (bytes.size() > limits.maxFileBytes) return badClip("file too large");
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return badClip("not a RIFF WAVE file");

    const uint8_t* fmt = nullptr;
    size_t fmtSize = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const size_t size = readU32(chunk + 4);
        // Cannot wrap, because the loop condition has established that the 8 header bytes fit.
        const size_t available = bytes.size() - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size > available) return badClip("truncated fmt chunk");
            fmt = chunk + 8;
            fmtSize = size;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            // Streams written without knowing their length leave it too large: take what is there.
            dataSize = size > available ? available : size;
            // Until a format chunk has been seen the walk goes on past the data, so the two may
            // come in either order.
            if (fmt) break;
        }
        if (size > available) break;
        pos += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    // 16 bytes cover the last basic field read below, two bytes at offset 14.
    if (!fmt || fmtSize < 16) return badClip("no fmt chunk");
    if (!data) return badClip("no data chunk");

    uint16_t format = readU16(fmt);
    const uint16_t channels = readU16(fmt + 2);
    const uint32_t rate = readU32(fmt + 4);
    const uint16_t bits = readU16(fmt + 14);
    if (format == kFormatExtensible) {
        if (fmtSize < 26) return badClip("short extensible fmt chunk");
        format = readU16(fmt + 24);  // first two bytes of the sub-format GUID
    }
    if (channels != 1 && channels != 2) return badClip("only mono and stereo are supported");
    if (rate < 1000 || rate > 192000) return badClip("unsupported sample rate");
    const bool pcmOk = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floatOk = format == kFormatFloat && bits == 32;
    if (!pcmOk && !floatOk) return badClip("unsupported sample format");

    const size_t frameBytes = static_cast<size_t>(bits / 8) * channels;
    // The format checks leave frameBytes at 1 or more, and a partial frame at the end is dropped:
    // 10 bytes of 16-bit stereo make 2 frames.
    const size_t frames = dataSize / frameBytes;
    if (static_cast<double>(frames) > limits.maxDurationSeconds * rate) return badClip("clip too long");

    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(name);
    clip->sampleRateHz = static_cast<int>(rate);
    clip->channels = channels;
    clip->samples.resize(frames * channels);
    const size_t step = bits / 8;
    for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = sampleAt(data + i * step, format, bits);
    return {std::move(clip), {}};
}

}  // namespace engine
