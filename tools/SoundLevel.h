// What a test measures of a sound: its RMS level against full scale, its
// peak and the samples that sit at full scale.
#pragma once

#include <stddef.h>
#include <stdint.h>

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

}  // namespace recwriter
