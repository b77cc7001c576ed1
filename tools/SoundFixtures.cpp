/*
 * Loads a coded tone fixture and ffmpeg's PCM decode of it. The codes are framed as the recorder
 * frames them, and from the decode only the samples that each frame's own bytes produce are kept,
 * so frames and reference line up. G.726 frames follow each other in the decode. Each IMA block
 * decodes to 505 samples, and only the first frame's worth of each is kept.
 */
#include "SoundFixtures.h"

#include "RecordWriter.h"
#include "VoiceEngine.h"

#include <string.h>

namespace recwriter {

const ToneFixture kToneFixtures[4] = {
    {"tone_half", 2, 0.5, "tone_half_g726"},
    {"tone_quiet", 2, 0.01, "tone_quiet_g726"},
    {"tone_half", 3, 0.5, "tone_half_adpcm"},
    {"tone_quiet", 3, 0.01, "tone_quiet_adpcm"},
};

// ffmpeg decodes the whole 256-byte IMA ADPCM block: 505 samples, of which
// the first 321 come from the bytes one of our frames carries.
static const size_t kImaBlockBytes = 256;
static const size_t kImaBlockSamples = 505;

bool ReadSoundFixture(const std::string& folder, const std::string& name, int codec, SoundFixture* out) {
    const std::string base = folder + "/" + name;
    std::vector<uint8_t> bytes, pcm;
    std::vector<int16_t> all;
    if (codec == 2) {
        if (!ReadBytes(base + ".g726", &bytes) || !ReadBytes(base + ".g726.pcm", &pcm)) return false;
        out->frames = FrameG726Codes(bytes);
    } else {
        std::vector<uint8_t> blocks;
        if (!ReadBytes(base + ".ima.wav", &bytes) || !ReadWavData(bytes, &blocks) ||
            !ReadBytes(base + ".ima.pcm", &pcm))
            return false;
        out->frames = FrameImaBlocks(blocks, kImaBlockBytes);
    }
    all.resize(pcm.size() / 2);
    // The PCM bytes are copied as 16-bit samples in the machine's order; an odd last byte is
    // dropped.
    if (!all.empty()) memcpy(all.data(), pcm.data(), all.size() * 2);
    const size_t perFrame = codec == 2 ? size_t(kVoiceG726FrameSamples) : size_t(kVoiceAdpcmFrameSamples);
    const size_t stride = codec == 2 ? perFrame : kImaBlockSamples;
    out->reference.clear();
    for (size_t f = 0; f < out->frames.size(); ++f) {
        // For IMA, frame 2 starts at sample 2 * 505 = 1010. A decode that is too short for any one
        // frame fails the whole read.
        if (f * stride + perFrame > all.size()) return false;
        out->reference.insert(out->reference.end(), all.begin() + long(f * stride),
                              all.begin() + long(f * stride + perFrame));
    }
    return !out->frames.empty();
}

}  // namespace recwriter
