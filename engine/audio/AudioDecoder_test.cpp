#include "AudioDecoder.h"

#include "AudioFraming.h"
#include "RecordWriter.h"
#include "SoundFixtures.h"
#include "SoundLevel.h"
#include "VoiceEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string.h>
#include <string>
#include <vector>

using namespace recwriter;

// An IMA ADPCM frame whose predictor is `sample`, at the smallest step,
// with all codes 0: every one of its 321 samples decodes to `sample`.
static std::vector<uint8_t> SteadyAdpcmFrame(int16_t sample) {
    std::vector<uint8_t> f(kVoiceAdpcmFrameBytes, 0);
    VOICE_MakeFrameHeader(f.data(), kVoiceModeAdpcm, 0);
    StoreLE16(&f[kVoiceFrameHeaderBytes], uint16_t(sample));
    return f;
}

// Decode gives the samples as the voice engine decodes them: no gain, so a
// loud sample is not pushed to full scale.
TEST(AudioDecoder, SamplesKeepTheirLevel) {
    const int16_t cases[] = {0, 1234, 4000, -3277, 3277, -1, 32767, -32768};
    for (int16_t sample : cases) {
        CADECAdpcm d;
        ASSERT_EQ(d.Reset(), 1);
        std::vector<uint8_t> f = SteadyAdpcmFrame(sample);
        int16_t out[kVoiceMaxFrameSamples];
        int16_t n = 0;
        ASSERT_EQ(d.Decode(f.data(), out, kVoiceMaxFrameSamples, &n), 1) << sample;
        ASSERT_EQ(n, kVoiceAdpcmFrameSamples);
        for (int i = 0; i < n; ++i) ASSERT_EQ(out[i], sample) << "sample " << i;
    }
}

// A 400 Hz tone at half of full scale and at 1 %, in both codecs, leaves
// the decoder at the level it was written at and at the level of ffmpeg's
// decode of the same codes, with nothing at full scale.
TEST(AudioDecoder, ATonesLevelIsKept) {
    struct Case { const char* fixture; int codec; double amplitude; } cases[] = {
        {"tone_half", 2, 0.5}, {"tone_quiet", 2, 0.01}, {"tone_half", 3, 0.5}, {"tone_quiet", 3, 0.01},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.fixture) + (c.codec == 2 ? " G.726" : " ADPCM");
        SoundFixture fixture;
        ASSERT_TRUE(ReadSoundFixture("../voice/fixtures", c.fixture, c.codec, &fixture)) << name;
        std::unique_ptr<CADEC> d(CreateAudioDecoder(c.codec));
        ASSERT_EQ(d->Reset(), 1);
        std::vector<int16_t> ours;
        for (const auto& f : fixture.frames) {
            int16_t out[kVoiceMaxFrameSamples];
            int16_t n = 0;
            ASSERT_EQ(d->Decode(f.data(), out, kVoiceMaxFrameSamples, &n), 1) << name;
            ours.insert(ours.end(), out, out + n);
        }
        ASSERT_EQ(ours.size(), fixture.reference.size()) << name;
        // From 0.25 s on: the codec has settled.
        const size_t from = 2000;
        SoundLevel level = MeasureSound(ours.data() + from, ours.size() - from);
        SoundLevel theirs = MeasureSound(fixture.reference.data() + from, fixture.reference.size() - from);
        EXPECT_NEAR(level.rmsDb, SineLevelDb(c.amplitude), 1.0) << name;
        EXPECT_NEAR(level.rmsDb, theirs.rmsDb, 0.5) << name;
        EXPECT_EQ(level.fullScale, 0u) << name;
        EXPECT_LE(level.peak, theirs.peak) << name;
    }
}

TEST(AudioDecoder, FormatsAndFrameSizes) {
    std::unique_ptr<CADEC> g(CreateAudioDecoder(2)), a(CreateAudioDecoder(3)), other(CreateAudioDecoder(0));
    EXPECT_EQ(g->InputFrameBytes(), 204);
    EXPECT_EQ(a->InputFrameBytes(), 168);
    EXPECT_EQ(other->InputFrameBytes(), 168);
    for (CADEC* d : {g.get(), a.get()}) {
        const WAVEFORMATEX& f = d->Format();
        EXPECT_EQ(f.wFormatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(f.nChannels, 1);
        EXPECT_EQ(f.nSamplesPerSec, 8000u);
        EXPECT_EQ(f.nAvgBytesPerSec, 16000u);
        EXPECT_EQ(f.nBlockAlign, 2);
        EXPECT_EQ(f.wBitsPerSample, 16);
        EXPECT_EQ(d->Reset(), 1);
    }
}

TEST(AudioDecoder, ADecodeThatWouldNotFitWritesNothing) {
    CADECG726 d;
    ASSERT_EQ(d.Reset(), 1);
    std::vector<uint8_t> f(204, 0x5A);
    VOICE_MakeFrameHeader(f.data(), kVoiceModeG726, 0);
    std::vector<int16_t> out(400, 7);
    int16_t n = -1;
    EXPECT_EQ(d.Decode(f.data(), out.data(), 319, &n), 0);
    EXPECT_EQ(n, -1);
    for (int16_t v : out) ASSERT_EQ(v, 7);
    EXPECT_EQ(d.Decode(f.data(), out.data(), 320, &n), 1);
    EXPECT_EQ(n, 320);
    EXPECT_EQ(out[320], 7);
    f[2] = 82;   // an ADPCM-sized header in a G.726 stream
    EXPECT_EQ(d.Decode(f.data(), out.data(), 400, &n), 0);
}

TEST(AudioDecoder, NothingDecodesBeforeReset) {
    CADECAdpcm d;
    std::vector<uint8_t> f(168, 0);
    VOICE_MakeFrameHeader(f.data(), kVoiceModeAdpcm, 0);
    int16_t out[kVoiceMaxFrameSamples];
    int16_t n = 0;
    EXPECT_EQ(d.Decode(f.data(), out, kVoiceMaxFrameSamples, &n), 0);
    ASSERT_EQ(d.Reset(), 1);
    EXPECT_EQ(d.Decode(f.data(), out, kVoiceMaxFrameSamples, &n), 1);
    EXPECT_EQ(n, 321);
}

// The engine's decoders give ffmpeg's own decode of the same codes, sample
// for sample: a signal that reaches full scale is not clipped further.
TEST(AudioDecoder, MatchesTheOutsideDecoder) {
    for (std::string name : {"speech", "full"}) {
        for (int codec : {2, 3}) {
            SoundFixture fixture;
            ASSERT_TRUE(ReadSoundFixture("../voice/fixtures", name, codec, &fixture)) << name << " " << codec;
            std::unique_ptr<CADEC> d(CreateAudioDecoder(codec));
            ASSERT_EQ(d->Reset(), 1);
            size_t at = 0;
            for (const auto& f : fixture.frames) {
                int16_t out[kVoiceMaxFrameSamples];
                int16_t n = 0;
                ASSERT_EQ(d->Decode(f.data(), out, kVoiceMaxFrameSamples, &n), 1);
                for (int i = 0; i < n; ++i, ++at) {
                    ASSERT_LT(at, fixture.reference.size());
                    ASSERT_EQ(out[i], fixture.reference[at]) << name << " " << codec << " sample " << at;
                }
            }
            EXPECT_EQ(at, fixture.reference.size());
        }
    }
}
