#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decoded sound, kept at the file's own sample rate; voices resample while mixing, so a clip
// is decoded once and shared by every voice that plays it.
struct AudioClip {
    std::string name;
    int sampleRateHz = 0;
    int channels = 0;            // 1 or 2
    std::vector<float> samples;  // interleaved, -1..1

    size_t frameCount() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double durationSeconds() const {
        return sampleRateHz > 0 ? static_cast<double>(frameCount()) / sampleRateHz : 0.0;
    }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

struct ClipLimits {
    size_t maxFileBytes = 16u << 20;
    double maxDurationSeconds = 120.0;
};

struct ClipResult {
    ClipPtr clip;       // null on failure
    std::string error;  // why, when clip is null
};

// Files are untrusted: sizes, counts and lengths are checked before anything is allocated.
// WAV: PCM 8/16/24/32-bit and 32-bit float, mono or stereo. OGG: Vorbis, mono or stereo.
ClipResult decodeWav(std::span<const uint8_t> bytes, std::string_view name, const ClipLimits& limits = {});
ClipResult decodeOgg(std::span<const uint8_t> bytes, std::string_view name, const ClipLimits& limits = {});
// Chooses the decoder by the file's signature, not its extension.
ClipResult decodeClip(std::span<const uint8_t> bytes, std::string_view name, const ClipLimits& limits = {});
ClipResult loadClipFile(const std::string& path, std::string_view name, const ClipLimits& limits = {});

}  // namespace engine
