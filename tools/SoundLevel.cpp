/*
 * Measures the RMS level, peak and full-scale samples of 16-bit sound, and judges a decoded tone
 * by them. ToneLevelFault skips the first 2000 samples of the tone and of ffmpeg's reference and
 * measures both over the length they share. It compares the result with the sine level of the
 * written amplitude. It returns an empty string only when every bound holds; otherwise it returns
 * the figures as text.
 */
#include "SoundLevel.h"

#include <math.h>
#include <stdio.h>

namespace recwriter {

SoundLevel MeasureSound(const int16_t* samples, size_t count) {
    SoundLevel level;
    double sum = 0;
    size_t run = 0;
    for (size_t i = 0; i < count; ++i) {
        const int v = samples[i];
        sum += double(v) * double(v);
        // The value is an int, so -32768 gives a magnitude of 32768 without overflow.
        const int magnitude = v < 0 ? -v : v;
        if (magnitude > level.peak) level.peak = magnitude;
        if (v == 32767 || v == -32768) {
            ++level.fullScale;
            // Any sample short of full scale resets the run, so only consecutive full-scale
            // samples count.
            if (++run > level.longestFullScaleRun) level.longestFullScaleRun = run;
        } else {
            run = 0;
        }
    }
    // All-zero input keeps the default of -200; a square wave at magnitude 32768 gives 0 dB.
    if (count > 0 && sum > 0) level.rmsDb = 20.0 * log10(sqrt(sum / double(count)) / 32768.0);
    return level;
}

// An amplitude of 0.5 gives an RMS of 0.3536, about -9.03 dB; 0.01 gives about -43.01 dB.
double SineLevelDb(double fraction) { return 20.0 * log10(fraction / sqrt(2.0)); }

std::string ToneLevelFault(const std::vector<int16_t>& sound, const std::vector<int16_t>& reference,
                           double fraction) {
    const size_t from = 2000;
    const size_t to = sound.size() < reference.size() ? sound.size() : reference.size();
    if (to <= from) return "no sound to measure";
    const SoundLevel level = MeasureSound(sound.data() + from, to - from);
    const SoundLevel theirs = MeasureSound(reference.data() + from, to - from);
    const double written = SineLevelDb(fraction);
    if (fabs(level.rmsDb - written) <= 1.0 && fabs(level.rmsDb - theirs.rmsDb) <= 0.5 && level.fullScale == 0 &&
        level.peak <= theirs.peak)
        return std::string();
    char text[200];
    snprintf(text, sizeof(text),
             "RMS %.2f dBFS (written %.2f, ffmpeg's decode %.2f), peak %d (ffmpeg's %d), %u samples at full scale",
             level.rmsDb, written, theirs.rmsDb, level.peak, theirs.peak, unsigned(level.fullScale));
    return text;
}

}  // namespace recwriter
