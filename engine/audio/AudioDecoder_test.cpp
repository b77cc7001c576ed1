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

// Every frame through a new decoder of the codec; false when one fails.
static bool DecodeFrames(int codec, const AudioFrames& frames, std::vector<int16_t>* out) {
    std::unique_ptr<CADEC> d(CreateAudioDecoder(codec));
    if (!d || d->Reset() != 1) return false;
    for (const auto& f : frames) {
        int16_t samples[kVoiceMaxFrameSamples];
        int16_t n = 0;
        if (d->Decode(f.data(), samples, kVoiceMaxFrameSamples, &n) != 1) return false;
        out->insert(out->end(), samples, samples + n);
    }
    return true;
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
    for (const ToneFixture& tone : kToneFixtures) {
        SoundFixture fixture;
        ASSERT_TRUE(ReadSoundFixture("../voice/fixtures", tone.name, tone.codec, &fixture)) << tone.label;
        std::vector<int16_t> ours;
        ASSERT_TRUE(DecodeFrames(tone.codec, fixture.frames, &ours)) << tone.label;
        ASSERT_EQ(ours.size(), fixture.reference.size()) << tone.label;
        EXPECT_EQ(ToneLevelFault(ours, fixture.reference, tone.amplitude), "") << tone.label;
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
            std::vector<int16_t> ours;
            ASSERT_TRUE(DecodeFrames(codec, fixture.frames, &ours)) << name << " " << codec;
            ASSERT_EQ(ours.size(), fixture.reference.size()) << name << " " << codec;
            for (size_t i = 0; i < ours.size(); ++i)
                ASSERT_EQ(ours[i], fixture.reference[i]) << name << " " << codec << " sample " << i;
        }
    }
}
