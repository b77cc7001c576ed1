// The sound fixtures the build makes with ffmpeg (voice/CMakeLists.txt):
// a signal's codes laid into a codec's recorder frames, and ffmpeg's own
// decode of the same codes laid out the way our decoders give it.
#pragma once

#include "AudioFraming.h"

#include <stdint.h>
#include <string>
#include <vector>

namespace recwriter {

struct SoundFixture {
    AudioFrames frames;
    std::vector<int16_t> reference;   // ffmpeg's decode, sample for sample ours
};

// The tone fixtures: 400 Hz at half of full scale and at 1 %, in each codec.
struct ToneFixture {
    const char* name;   // the fixture's files
    int codec;          // 2 G.726, 3 IMA ADPCM
    double amplitude;   // of full scale
    const char* label;  // for messages and file names
};
extern const ToneFixture kToneFixtures[4];

// Reads `folder`/`name`.g726 for codec 2 (G.726), `name`.ima.wav for any
// other (IMA ADPCM in 256-byte blocks), with its ".pcm" decode. False when
// a file is missing or the decode does not cover the frames.
bool ReadSoundFixture(const std::string& folder, const std::string& name, int codec, SoundFixture* out);

}  // namespace recwriter
