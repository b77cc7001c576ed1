// What a test measures of a sound: its RMS level against full scale, its
// peak and the samples that sit at full scale.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string>
#include <vector>

namespace recwriter {

struct SoundLevel {
    double rmsDb = -200;         // 20 log10(RMS / 32,768); -200 for silence
    int peak = 0;                // largest magnitude
    size_t fullScale = 0;        // samples at 32,767 or -32,768
    size_t longestFullScaleRun = 0;
};

SoundLevel MeasureSound(const int16_t* samples, size_t count);

// The RMS level of a sine whose amplitude is `fraction` of full scale.
double SineLevelDb(double fraction);

// Empty when `sound`, a decoded sine of amplitude `fraction`, has its
// written level (within 1 dB) and the level of `reference`, ffmpeg's decode
// of the same codes (within 0.5 dB), with no sample at full scale and no
// peak above the reference's; else what differs. Both are measured from
// 0.25 s on (the codec has settled) over the length they share.
std::string ToneLevelFault(const std::vector<int16_t>& sound, const std::vector<int16_t>& reference,
                           double fraction);

}  // namespace recwriter
