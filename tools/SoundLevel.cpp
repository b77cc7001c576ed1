#include "SoundLevel.h"

#include <math.h>

namespace recwriter {

SoundLevel MeasureSound(const int16_t* samples, size_t count) {
    SoundLevel level;
    double sum = 0;
    size_t run = 0;
    for (size_t i = 0; i < count; ++i) {
        const int v = samples[i];
        sum += double(v) * double(v);
        const int magnitude = v < 0 ? -v : v;
        if (magnitude > level.peak) level.peak = magnitude;
        if (v == 32767 || v == -32768) {
            ++level.fullScale;
            if (++run > level.longestFullScaleRun) level.longestFullScaleRun = run;
        } else {
            run = 0;
        }
    }
    if (count > 0 && sum > 0) level.rmsDb = 20.0 * log10(sqrt(sum / double(count)) / 32768.0);
    return level;
}

double SineLevelDb(double fraction) { return 20.0 * log10(fraction / sqrt(2.0)); }

}  // namespace recwriter
