/*
 * Tests of the demo card tools: recorder file names, HHMMSS and date arithmetic, and information
 * frames made from a vehicle state. They also cover the drive's speed profile and its crossing of
 * the 180th meridian. The rest check the layout of written recordings: one packet per picture,
 * information blocks supplied by the caller, and audio packets after pictures. PacketsOf walks a
 * file's packets for the sound test.
 */
#include "DemoCard.h"
#include "DemoRoute.h"

#include "RecordFormat.h"
#include "VoiceEngine.h"

#include <gtest/gtest.h>

#include <math.h>

using namespace recwriter;

TEST(DemoCard, FileNamesFollowTheRecorderRule) {
    std::string name = RecordFileName(3, 83000, 83100);
    // The defaults put standard '0', resolution '0' and frame rate 'p' before the fixed 000.
    EXPECT_EQ(name, "100-03-083000-083100-00p000.h264");
    EXPECT_TRUE(name[0] >= '1' && name[0] <= '9');
    ASSERT_EQ(name.size(), 32u);
    // Dashes follow 100, the channel and the start time.
    for (size_t dash : {3, 6, 13, 20}) EXPECT_EQ(name[dash], '-');
    EXPECT_EQ(name.substr(27), ".h264");
}

TEST(DemoCard, TimeArithmetic) {
    EXPECT_EQ(AddSecondsHms(83000, 60), 83100);
    // 85959 + 1 carries into both minutes and hours.
    EXPECT_EQ(AddSecondsHms(85959, 1), 90000);
    EXPECT_EQ(AddSecondsHms(235959, 1), 0);
    EXPECT_EQ(TimestampOf(2000, 1, 1, 0), 0u);
    EXPECT_EQ(TimestampOf(2000, 1, 2, 10), (86400ull + 10) * 1000000ull);
    EXPECT_EQ(TimestampOf(2000, 3, 1, 0), 60ull * 86400 * 1000000ull);  // 2000 is a leap year
    // 2001-01-01 lies 366 days on, because 2000 is a leap year.
    EXPECT_EQ(TimestampOf(2001, 1, 1, 0), 366ull * 86400 * 1000000ull);
    struct Day {
        int y, m, d, ny, nm, nd;
    } days[] = {
        {2026, 12, 10, 2026, 12, 11}, {2026, 12, 31, 2027, 1, 1}, {2024, 2, 28, 2024, 2, 29},
        {2026, 2, 28, 2026, 3, 1},    {2026, 4, 30, 2026, 5, 1},
    };
    for (const Day& c : days) {
        int y = c.y, m = c.m, d = c.d;
        NextDay(&y, &m, &d);
        EXPECT_EQ(y * 10000 + m * 100 + d, c.ny * 10000 + c.nm * 100 + c.nd) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(DemoCard, InformationFramesEncodePositionAndSensors) {
    VehicleState s = {30.5, -120.25, 62.4, 181.234, -0.5, 0.0, 1.0};
    const unsigned char date[6] = {26, 12, 10, 8, 30, 5};
    InfoFrame f = MakeInfoFrame(s, date);
    EXPECT_EQ(f.year, 26);
    EXPECT_EQ(f.second, 5);
    EXPECT_EQ(f.gpsValid, 'A');
    EXPECT_EQ(f.speedKmh, 62);
    EXPECT_EQ(f.latDegrees, 30);
    // 30.5 degrees is 30 degrees 30 minutes, with fraction 0.
    EXPECT_EQ(f.latMinutes, 30);
    EXPECT_EQ(f.latFraction, 0);
    EXPECT_EQ(f.lonDegrees, 120);
    // A longitude of -120.25 gives 120 degrees 15 minutes with hemisphere 'W'.
    EXPECT_EQ(f.lonMinutes, 15);
    EXPECT_EQ(f.latHemisphere, 'N');
    EXPECT_EQ(f.lonHemisphere, 'W');
    EXPECT_EQ(f.fractionDigits, 4);
    // The heading is in hundredths of a degree, truncated: 181.234 gives 18123.
    EXPECT_EQ(f.heading, 18123);
    EXPECT_EQ(f.accelX, -8);   // 1/16 g
    EXPECT_EQ(f.accelZ, 16);

    // 9 and -9 in sixteenths are 144 and -144, outside a signed byte, so they clamp to 127 and
    // -128.
    VehicleState t = {0.1234567, 0, 0, 0, 9, -9, 0};
    InfoFrame g = MakeInfoFrame(t, date);
    EXPECT_EQ(g.latMinutes, 7);
    EXPECT_EQ(g.latFraction, 4074);   // 0.1234567 deg = 7.407402 min
    EXPECT_EQ(g.accelX, 127);         // clamped
    EXPECT_EQ(g.accelY, -128);
}

TEST(DemoCard, TheDriveStopsAndMovesAgain) {
    EXPECT_EQ(DemoSpeedAt(0), 0);
    EXPECT_GT(DemoSpeedAt(30), 40);
    EXPECT_EQ(DemoSpeedAt(52), 0);
    EXPECT_GT(DemoSpeedAt(90), 30);
    DemoRoute r(30.0, 120.0);
    // 750 steps of 40 ms make 30 s of driving.
    for (int i = 0; i < 25 * 30; ++i) r.Step(0.04);
    // Half a minute at about 40 km/h is a few hundred metres.
    double north = (r.State().latitude - 30.0) * 111320.0;
    double east = (r.State().longitude - 120.0) * 111320.0 * cos(30.0 * 3.14159265 / 180);
    double metres = sqrt(north * north + east * east);
    EXPECT_GT(metres, 150);
    EXPECT_LT(metres, 420);
}

TEST(DemoCard, DrivesOverTheMeridianOfDateLineGoOnOnItsOtherSide) {
    // A drive from 10 m short of 180 degrees on either side, eastward and
    // westward: after 40 s it lies a few hundred metres past the meridian,
    // on the far side's longitudes, and every frame's longitude reads back.
    const unsigned char date[6] = {26, 12, 10, 8, 30, 5};
    struct Case { double longitude; bool westward; } cases[] = {
        {179.9999, false},
        {-179.9999, true},
    };
    for (const Case& c : cases) {
        DemoRoute r(30.0, c.longitude, c.westward);
        bool crossed = false;
        // 1000 steps of 40 ms make 40 s; each one must stay within (-180, 180].
        for (int i = 0; i < 25 * 40; ++i) {
            const VehicleState& s = r.Step(0.04);
            ASSERT_GT(s.longitude, -180.0) << i;
            ASSERT_LE(s.longitude, 180.0) << i;
            // Crossed once a longitude's sign differs from the start's.
            crossed = crossed || s.longitude * c.longitude < 0;
            InfoFrame f = MakeInfoFrame(s, date);
            // Reads the frame back as degrees: whole degrees plus minutes and the minute fraction
            // in ten-thousandths, over 60. West is negative.
            double lon = uint8_t(f.lonDegrees) + (f.lonMinutes + f.lonFraction / 10000.0) / 60;
            EXPECT_NEAR(f.lonHemisphere == 'W' ? -lon : lon, s.longitude, 1e-5) << i;
        }
        EXPECT_TRUE(crossed) << c.longitude;
        EXPECT_LT(r.State().longitude * c.longitude, 0) << c.longitude;   // still on the far side
        // Distance past the meridian in metres at the current latitude.
        double past = (180 - fabs(r.State().longitude)) * 111320.0 * cos(r.State().latitude * 3.14159265 / 180);
        EXPECT_GT(past, 100) << c.longitude;
        EXPECT_LT(past, 600) << c.longitude;
    }
}

TEST(DemoCard, RecordingsCarryOneFramePerPictureWithInformation) {
    std::vector<H264Frame> frames(50);
    for (size_t i = 0; i < frames.size(); ++i) {
        frames[i].intra = i % 25 == 0;
        frames[i].bytes = {0, 0, 0, 1, uint8_t(frames[i].intra ? 0x65 : 0x41), 0x88};
    }
    DemoRecording r;
    r.channel = 2;
    r.seconds = 2;
    std::vector<uint8_t> file = BuildDemoRecording(r, frames);
    // A 0x10000-byte header, then 78 bytes per picture: a 24-byte tag, a 48-byte information frame
    // and the 6 picture bytes.
    ASSERT_EQ(file.size(), 0x10000u + 50 * (24 + 48 + 6));
    const rec::RecFileHeader* h = reinterpret_cast<const rec::RecFileHeader*>(file.data());
    EXPECT_EQ(int(rec::CheckMagic(*h)), int(rec::FileKind::Recorder));
    EXPECT_EQ(h->channels[0].channel, 2);
    EXPECT_EQ(h->start[4], 30);
    EXPECT_EQ(h->end[5], 2);
    EXPECT_EQ(h->endOfData, file.size());
    // Picture 25 is the second intra picture at 25 fps, at 0x10000 + 25 * 78.
    size_t second = 0x10000 + 25 * 78;
    EXPECT_EQ(rec::ClassifyTag(&file[second]), rec::TagKind::IFrame);
    EXPECT_EQ(file[second], '1');                         // channel 2 is tag channel 1
    // The link holds 0x10000, the offset of the first picture.
    EXPECT_EQ(rec::LoadLE32(&file[second + 56]), 0x10000u);  // back-link
    // The timestamps at tag offset 16 differ by 25 pictures of 40000 us, which is 1 s.
    EXPECT_EQ(rec::LoadLE64(&file[second + 16]) - rec::LoadLE64(&file[0x10000 + 16]), 1000000u);
    // The information frame starts after the 24-byte tag; picture 25 falls 1 s after 083000.
    EXPECT_EQ(file[second + 24 + 5], 1);                  // info frame's second
}

TEST(DemoCard, ARecordingTakesTheInformationBlocksItIsGiven) {
    std::vector<H264Frame> frames(3);
    for (size_t i = 0; i < frames.size(); ++i) {
        frames[i].intra = i == 0;
        frames[i].bytes = {0, 0, 0, 1, uint8_t(i == 0 ? 0x65 : 0x41), 0x88};
    }
    DemoRecording r;
    r.seconds = 1;
    // Picture 1 has a block of 20 bytes, picture 2 none; picture 0 the
    // drive's own frame with the speed changed.
    r.infoBlock = [](size_t k, const InfoFrame& drive) {
        std::vector<uint8_t> block;
        if (k == 2) return block;
        InfoFrame f = drive;
        f.speedKmh = uint16_t(200 + k);
        const uint8_t* b = reinterpret_cast<const uint8_t*>(&f);
        block.assign(b, b + (k == 1 ? 20 : sizeof f));
        return block;
    };
    std::vector<uint8_t> file = BuildDemoRecording(r, frames);
    // Each packet is a 24-byte tag, its information block (48, 20 or 0 bytes) and 6 picture bytes.
    const size_t p0 = 0x10000, p1 = p0 + 24 + 48 + 6, p2 = p1 + 24 + 20 + 6;
    ASSERT_EQ(file.size(), p2 + 24 + 6);
    // The information length sits at tag offset 12; the speed sits at offset 10 and the validity
    // byte at 8 of the information frame.
    EXPECT_EQ(rec::LoadLE16(&file[p0 + 12]), 48);
    EXPECT_EQ(rec::LoadLE16(&file[p0 + 24 + 10]), 200);
    EXPECT_EQ(file[p0 + 24 + 8], 'A');
    EXPECT_EQ(rec::LoadLE16(&file[p1 + 12]), 20);
    EXPECT_EQ(rec::LoadLE16(&file[p1 + 24 + 10]), 201);
    EXPECT_EQ(rec::LoadLE16(&file[p2 + 12]), 0);
}

// Walks the packets of a record file: the kinds in order and the audio
// frames each audio packet carries.
static std::vector<std::pair<rec::TagKind, size_t>> PacketsOf(const std::vector<uint8_t>& file, size_t frameBytes) {
    std::vector<std::pair<rec::TagKind, size_t>> packets;
    size_t p = 0x10000;
    // Stops when fewer than 8 bytes remain, the size of an audio packet's header.
    while (p + 8 <= file.size()) {
        rec::TagKind kind = rec::ClassifyTag(&file[p]);
        if (rec::IsAudioTag(kind)) {
            // An audio packet has an 8-byte header with its 16-bit payload length at offset 4; the
            // payload must be whole frames, each with a valid header.
            size_t payload = rec::LoadLE16(&file[p + 4]);
            EXPECT_EQ(payload % frameBytes, 0u);
            for (size_t f = p + 8; f + frameBytes <= p + 8 + payload; f += frameBytes)
                EXPECT_EQ(VOICE_CheckFrameHeader(&file[f], frameBytes == 204 ? kVoiceModeG726 : kVoiceModeAdpcm), 1);
            packets.push_back({kind, payload / frameBytes});
            p += 8 + payload;
        } else if (kind == rec::TagKind::IFrame || kind == rec::TagKind::PFrame) {
            packets.push_back({kind, 0});
            // A video packet is its 24-byte tag, the information length at offset 12 and the
            // picture length at offset 8.
            p += 24 + rec::LoadLE16(&file[p + 12]) + rec::LoadLE32(&file[p + 8]);
        } else {
            ADD_FAILURE() << "no packet at " << p;
            break;
        }
    }
    return packets;
}

TEST(DemoCard, SoundFollowsThePicturesItPlaysWith) {
    std::vector<H264Frame> frames(50);
    for (size_t i = 0; i < frames.size(); ++i) {
        frames[i].intra = i % 25 == 0;
        frames[i].bytes = {0, 0, 0, 1, uint8_t(frames[i].intra ? 0x65 : 0x41), 0x88};
    }
    struct Case { int codec; size_t frameBytes; size_t audioFrames; rec::TagKind tag; } cases[] = {
        {2, 204, 50, rec::TagKind::Audio2},   // 40 ms a frame: one per picture
        {3, 168, 50, rec::TagKind::Audio3},   // 40.125 ms: the 50th still starts within 2 s
    };
    for (const Case& c : cases) {
        // More codes than two seconds of sound need, so only the timing decides how many frames
        // are written.
        std::vector<uint8_t> codes(c.codec == 2 ? 200 * 60 : 256 * 60, 0x11);
        AudioFrames audio = c.codec == 2 ? FrameG726Codes(codes) : FrameImaBlocks(codes, 256);
        DemoRecording r;
        r.seconds = 2;
        r.audioCodec = c.codec;
        std::vector<uint8_t> file = BuildDemoRecording(r, frames, &audio);
        EXPECT_EQ(reinterpret_cast<const rec::RecFileHeader*>(file.data())->audioCodec, c.codec);
        auto packets = PacketsOf(file, c.frameBytes);
        size_t pictures = 0, sound = 0;
        for (size_t i = 0; i < packets.size(); ++i) {
            if (packets[i].first == rec::TagKind::IFrame || packets[i].first == rec::TagKind::PFrame) {
                ++pictures;
                continue;
            }
            EXPECT_EQ(packets[i].first, c.tag);
            ASSERT_GT(i, 0u);
            // Every audio packet directly follows a picture; two audio packets never come in a
            // row.
            EXPECT_NE(packets[i - 1].first, c.tag);   // one audio packet after a picture
            // By the end of picture k no more than k+1 pictures' worth of sound.
            sound += packets[i].second;
            // After k+1 pictures, G.726 sound may reach at most (k+2) * 40 ms: the frames that
            // start before the next picture.
            EXPECT_LE(sound * (c.codec == 2 ? 40000 : 40125), pictures * 40000 + 40000);
        }
        EXPECT_EQ(pictures, 50u);
        // For ADPCM, frame 49 starts at 49 * 40125 = 1966125 us, before 2000000, so 50 frames are
        // written here too.
        EXPECT_EQ(sound, c.audioFrames) << c.codec;
    }
}
