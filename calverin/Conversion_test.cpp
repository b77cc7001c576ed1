// The sound a conversion writes: a recording's tone reaches the AVI file at
// the level it was written at, as ffmpeg decodes the same codes, unclipped.
#include "Conversion.h"

#include "DemoCard.h"
#include "H264Stream.h"
#include "RecordFormat.h"
#include "RecordWriter.h"
#include "SoundFixtures.h"
#include "SoundLevel.h"

#include <gtest/gtest.h>

#include <string.h>
#include <string>
#include <vector>

namespace {

using namespace recwriter;

// The samples of stream 1's chunks ("01wb") in the order the file holds
// them, through every RIFF and LIST of the file (an OpenDML file has more
// than one RIFF).
void CollectSound(const std::vector<uint8_t>& file, size_t from, size_t to, std::vector<int16_t>* out) {
    while (from + 8 <= to) {
        const char* id = reinterpret_cast<const char*>(&file[from]);
        const size_t size = rec::LoadLE32(&file[from + 4]);
        const size_t body = from + 8;
        if (size > to - body) return;
        if (memcmp(id, "RIFF", 4) == 0 || memcmp(id, "LIST", 4) == 0) {
            CollectSound(file, body + 4, body + size, out);
        } else if (memcmp(id, "01wb", 4) == 0) {
            const size_t at = out->size();
            out->resize(at + size / 2);
            memcpy(out->data() + at, &file[body], size / 2 * 2);
        }
        from = body + size + (size & 1);
    }
}

// A two-second recording at 08:30:00 of the clip's first 50 pictures with
// the fixture's sound in `codec`, cut whole into an AVI file; its sound.
std::vector<int16_t> ConvertedSound(const SoundFixture& fixture, int codec, const std::string& name) {
    std::vector<uint8_t> stream;
    EXPECT_TRUE(ReadBytes("clip_352x288.h264", &stream));
    std::vector<H264Frame> pictures = SplitAnnexB(stream);
    EXPECT_GE(pictures.size(), 50u);
    pictures.resize(50);
    DemoRecording r;
    r.seconds = 2;
    r.audioCodec = codec;
    const std::string source = "sound_" + name + ".h264", target = "sound_" + name + ".AVI";
    EXPECT_TRUE(WriteBytes(source, BuildDemoRecording(r, pictures, &fixture.frames)));

    calverin::ConversionRequest request;
    request.source = source;
    request.target = target;
    request.cutStart = {8, 30, 0};
    request.cutEnd = {8, 30, 1};
    calverin::ProgressGate gate;
    EXPECT_EQ(calverin::RunConversion(request, gate), calverin::ConversionResult::kDone) << name;
    std::vector<uint8_t> avi;
    std::vector<int16_t> sound;
    EXPECT_TRUE(ReadBytes(target, &avi)) << name;
    CollectSound(avi, 0, avi.size(), &sound);
    return sound;
}

// A 400 Hz tone at half of full scale and at 1 %, in both codecs: the AVI's
// sound has the level the tone was written at and the level of ffmpeg's
// decode of the same codes, with nothing at full scale.
TEST(Conversion, KeepsTheSoundsLevel) {
    for (const ToneFixture& tone : kToneFixtures) {
        SoundFixture fixture;
        ASSERT_TRUE(ReadSoundFixture("../voice/fixtures", tone.name, tone.codec, &fixture)) << tone.label;
        std::vector<int16_t> sound = ConvertedSound(fixture, tone.codec, tone.label);
        // Two seconds, but for an ADPCM frame that ends past the last picture.
        ASSERT_GE(sound.size(), 15500u) << tone.label;
        ASSERT_LE(sound.size(), fixture.reference.size()) << tone.label;
        EXPECT_EQ(ToneLevelFault(sound, fixture.reference, tone.amplitude), "") << tone.label;
    }
}

}  // namespace
