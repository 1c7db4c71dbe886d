/*
 * Builds audio test data in memory: ready clips with known samples for code that plays them, and
 * WAV file bytes for code that decodes them. The byte helpers chain, with int16Bytes producing the
 * sample data that wavBytes wraps in a header.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::testing {

inline ClipPtr constantClip(std::string name, float level, size_t frames, int rateHz = 44100, int channels = 1) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRateHz = rateHz;
    clip->channels = channels;
    // Samples are interleaved, one per channel per frame; zero frames give an empty clip.
    clip->samples.assign(frames * channels, level);
    return clip;
}

inline ClipPtr sineClip(std::string name, float frequencyHz, size_t frames, float amplitude = 0.5f, int rateHz = 44100) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRateHz = rateHz;
    clip->channels = 1;
    clip->samples.resize(frames);
    // The clip loops without a jump only if it holds whole periods: 441 Hz over 1000 frames at
    // 44100 Hz makes 10.
    for (size_t i = 0; i < frames; ++i)
        clip->samples[i] = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * frequencyHz * i / rateHz);
    return clip;
}

// A canonical 44-byte-header WAV around raw sample bytes.
inline std::vector<uint8_t> wavBytes(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                                     const std::vector<uint8_t>& data) {
    // The arguments go into the header unchecked, so unsupported combinations can be written too.
    // Tests patch fields by fixed offset, which depends on this exact order and on a 16-byte fmt
    // body.
    std::vector<uint8_t> out;
    // Shifting writes the low byte first on any machine, as WAV requires.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { out.push_back(static_cast<uint8_t>(v)); out.push_back(static_cast<uint8_t>(v >> 8)); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i])); };
    tag("RIFF");
    // Counts everything after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header,
    // then the samples.
    u32(static_cast<uint32_t>(36 + data.size()));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    u32(rate * channels * bits / 8);
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(bits);
    tag("data");
    u32(static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

inline std::vector<uint8_t> int16Bytes(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Low byte first: 16384 is 0x4000 and becomes 00 40.
        out[2 * i] = static_cast<uint8_t>(samples[i] & 0xFF);
        out[2 * i + 1] = static_cast<uint8_t>((samples[i] >> 8) & 0xFF);
    }
    return out;
}

}  // namespace engine::testing
