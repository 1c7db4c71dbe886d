/*
 * Turns a buffer of samples into the bytes of a WAV file, saves bytes to disk and measures how
 * loud the samples are. Encoding happens wholly in memory, so saving needs only a path and bytes.
 * Measuring reads the samples as they were before rounding to 16 bits.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cstdio>

namespace synth {

std::vector<uint8_t> encodeWav(const Buffer& samples) {
    std::vector<uint8_t> out;
    out.reserve(44 + samples.size() * 2);
    // Shifting sends the low byte first, as RIFF requires, whatever the byte order of the machine.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { out.push_back(static_cast<uint8_t>(v)); out.push_back(static_cast<uint8_t>(v >> 8)); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i])); };
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    tag("RIFF");
    // The RIFF size leaves out its own 8 bytes of tag and size: 44 - 8 = 36.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRateHz);
    u32(kRateHz * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (double x : samples) {
        // The clamp must come before the cast, which is undefined out of range: 1.5 scales to
        // 49151 and becomes 32767.
        const double scaled = std::clamp(std::round(x * 32767.0), -32768.0, 32767.0);
        u16(static_cast<uint16_t>(static_cast<int16_t>(scaled)));
    }
    return out;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes first, so a short write still releases the file; a failed final flush also
    // counts as failure.
    return std::fclose(f) == 0 && ok;
}

Levels measure(const Buffer& samples) {
    double peak = 0.0;
    double sum = 0.0;
    for (double x : samples) {
        peak = std::max(peak, std::fabs(x));
        sum += x * x;
    }
    Levels l;
    if (peak > 0) l.peakDbfs = 20.0 * std::log10(peak);
    // The mean square takes a factor of 10 where an amplitude takes 20. Silent or empty input
    // skips the logarithm and the division, keeping -200.
    if (sum > 0) l.rmsDbfs = 10.0 * std::log10(sum / static_cast<double>(samples.size()));
    return l;
}

}  // namespace synth
