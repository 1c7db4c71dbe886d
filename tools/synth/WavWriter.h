#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Dsp.h"

namespace synth {

// 16-bit mono PCM WAV at kRateHz. Rounds to nearest without dither: dither would need
// noise, and these clips are loud enough that rounding is inaudible.
std::vector<uint8_t> encodeWav(const Buffer& samples);
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

struct Levels {
    double peakDbfs = -200.0;
    double rmsDbfs = -200.0;
};
Levels measure(const Buffer& samples);

}  // namespace synth
