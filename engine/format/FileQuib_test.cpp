/*
 * Tests the file reader against files built in memory with RecordWriter and written to temporary
 * paths. One parameterised suite builds streams with padding, damage, huge or overflowing packets
 * and odd end-of-data values, and checks that exactly the whole packets before an expected end
 * offset come out. A second suite checks which files Open and ProbeFileParam accept. The remaining
 * tests pin the file info, the information-frame flag, audio codec tags, running out of pool
 * buffers, info-only reads, the backward search for the last video packet and release of the file
 * on delete.
 */
#include "FileQuib.h"
#include "ReaderFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace fixture;
using recwriter::RecordWriter;

namespace {

// kFrame steps every video timestamp, so a group of n frames spans n * 40,000 microseconds from
// kT0.
const uint64_t kT0 = 5000000;   // first I-frame's timestamp
const uint64_t kFrame = 40000;  // 25 frames a second

// Each stream case is named for the test name and the temporary file name.
struct StreamCase {
    const char* name;
    // Builds the file; gives the offset up to which packets must come out.
    std::function<uint32_t(RecordWriter&)> build;
};

// Writes one group: an I-frame, then pframes pairs of an audio packet and a P-frame. Each video
// frame advances *ts by kFrame, so the caller's next group follows on. When info is false, no
// packet gets an information block.
void Gop(RecordWriter& w, uint64_t* ts, int pframes, size_t size, bool info = true) {
    // The information value is the whole second of the timestamp, wrapped at 60; for example, ts
    // 5,000,000 gives 5.
    InfoFrame f = Info(uint8_t(*ts / 1000000 % 60));
    w.AddVideo(true, *ts, Payload(size, 1), info ? &f : nullptr);
    *ts += kFrame;
    for (int i = 0; i < pframes; ++i) {
        // The audio tag is 2, the codec that AudioCodec() reports after this packet in
        // AudioTagsOverrideTheHeaderCodec.
        w.AddAudio(2, Payload(168 * 2, 5));
        // P-frame payloads are a quarter of the I-frame's size plus the index, so neighbouring
        // frames differ in length.
        w.AddVideo(false, *ts, Payload(size / 4 + i, 2), info ? &f : nullptr);
        *ts += kFrame;
    }
}

// Each build returns the offset that Expected uses as its cut-off. It is w.Size() unless the case
// moves the end of data or truncates the file.
const StreamCase kStreams[] = {
    {"plain", [](RecordWriter& w) { uint64_t ts = kT0; Gop(w, &ts, 10, 3000); Gop(w, &ts, 5, 3000);
        w.Finish(); return w.Size(); }},
    {"audio_first", [](RecordWriter& w) { uint64_t ts = kT0; w.AddAudio(2, Payload(204, 3));
        Gop(w, &ts, 3, 500); w.Finish(); return w.Size(); }},
    {"garbage_between", [](RecordWriter& w) { uint64_t ts = kT0; Gop(w, &ts, 2, 700);
        // A lone three-byte raw run sits between groups as junk that the reader must step over.
        w.AddRaw(Payload(1001, 9)); w.AddRaw({'0', '0', 'i'}); Gop(w, &ts, 2, 700);
        w.AddRaw(Payload(5, 4)); w.Finish(); return w.Size(); }},
    // A tag in the last bytes of the first 512,000-byte refill.
    {"tag_at_refill_edge_1", [](RecordWriter& w) { uint64_t ts = kT0; Gop(w, &ts, 0, 400);
        // The padding is the target offset minus the bytes written so far, so the next group's
        // first tag starts 1 byte before offset 0x10000 + 512000.
        w.AddRaw(Payload(0x10000 + 512000 - 1 - w.Size(), 3)); Gop(w, &ts, 2, 400);
        w.Finish(); return w.Size(); }},
    {"tag_at_refill_edge_15", [](RecordWriter& w) { uint64_t ts = kT0; Gop(w, &ts, 0, 400);
        w.AddRaw(Payload(0x10000 + 512000 - 15 - w.Size(), 3)); Gop(w, &ts, 2, 400);
        w.Finish(); return w.Size(); }},
    {"tag_at_refill_edge_16", [](RecordWriter& w) { uint64_t ts = kT0; Gop(w, &ts, 0, 400);
        w.AddRaw(Payload(0x10000 + 512000 - 16 - w.Size(), 3)); Gop(w, &ts, 2, 400);
        w.Finish(); return w.Size(); }},
    // Packets larger than a pool buffer and than most of the scan buffer.
    {"big_packets", [](RecordWriter& w) { uint64_t ts = kT0; Gop(w, &ts, 1, 300000);
        // This P-frame's payload is 24 bytes short of 512000; it must still be delivered whole.
        w.AddVideo(false, ts, Payload(512000 - 24, 6)); ts += kFrame;
        Gop(w, &ts, 3, 90000); w.Finish(); return w.Size(); }},
    // One packet too big to hold: skipped, the rest still comes out.
    {"too_big_packet", [](RecordWriter& w) { uint64_t ts = kT0; Gop(w, &ts, 1, 1000);
        // The payload is exactly 512000 bytes, one step past the largest size big_packets
        // delivers.
        w.AddVideo(false, ts, Payload(512000, 6)); ts += kFrame;
        Gop(w, &ts, 3, 1000); w.Finish(); return w.Size(); }},
    // Lengths whose sum overflows 32 bits must not pass as a small packet.
    {"overflowing_length", [](RecordWriter& w) { uint64_t ts = kT0; Gop(w, &ts, 1, 1000);
        // AddVideo returns the packet's offset, so the two stores below overwrite fields inside
        // that packet's header.
        uint32_t at = w.AddVideo(false, ts, Payload(40, 6)); ts += kFrame;
        // Together with the 16-bit field below, 0xFFFFFFF0 + 0x20 = 0x100000010, which wraps to
        // 0x10 in 32 bits.
        recwriter::StoreLE32(&w.Bytes()[at + 8], 0xFFFFFFF0u);
        recwriter::StoreLE16(&w.Bytes()[at + 12], 0x0020);
        Gop(w, &ts, 3, 1000); w.Finish(); return w.Size(); }},
    {"end_of_data_before_size", [](RecordWriter& w) { uint64_t ts = kT0; Gop(w, &ts, 4, 1000);
        // Returning endOfData makes Expected stop at the marker, so the group written after it
        // must not be delivered.
        w.MarkEndOfData(); Gop(w, &ts, 4, 1000); w.Finish(); return w.Header().endOfData; }},
    {"end_of_data_past_size", [](RecordWriter& w) { uint64_t ts = kT0; Gop(w, &ts, 4, 1000);
        // An end of data beyond the file is expected to be ignored: every packet up to the file
        // size comes out.
        w.SetEndOfData(0xFFFFFF00u); w.Finish(); return w.Size(); }},
    {"end_of_data_zero", [](RecordWriter& w) { uint64_t ts = kT0; Gop(w, &ts, 4, 1000);
        // A zero end of data is also expected to yield the whole file.
        w.SetEndOfData(0); w.Finish(); return w.Size(); }},
    // A tail cut in the middle of a packet (the header still says more).
    {"truncated_tail", [](RecordWriter& w) { uint64_t ts = kT0; Gop(w, &ts, 4, 1000);
        // The cut lies 30 bytes into the next group's I-frame, so that packet is incomplete.
        // Expected with end = cut must exclude it.
        uint32_t cut = w.Size() + 30; Gop(w, &ts, 1, 1000); w.Finish();
        w.Bytes().resize(cut); return cut; }},
    {"no_info_blocks", [](RecordWriter& w) { uint64_t ts = kT0; Gop(w, &ts, 4, 1000, false);
        w.Finish(); return w.Size(); }},
};

// The fixture is empty; each instance reads its StreamCase through GetParam().
class ReaderStream : public testing::TestWithParam<StreamCase> {};

TEST_P(ReaderStream, DeliversEveryWholePacketBeforeTheEnd) {
    RecordWriter w;
    uint32_t end = GetParam().build(w);
    std::string path = TempPath(std::string("stream_") + GetParam().name);
    ASSERT_TRUE(recwriter::WriteBytes(path, w.Bytes()));

    CFileQuib r;
    // Rewind must follow Open before packets are read.
    ASSERT_EQ(r.Open(path.c_str()), 0);
    ASSERT_EQ(r.Rewind(), 0);
    std::vector<Got> want = Expected(w, end, kT0);
    std::vector<Got> got = ReadAll(r);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(got[i] == want[i]) << "packet " << i;

    // The end is reported again, and the file info names the last video packet delivered.
    RecPacket* p = nullptr;
    RecPacket* info = nullptr;
    // After ReadAll has drained the stream, a further ReadPacket still returns 1.
    EXPECT_EQ(r.ReadPacket(&p, &info), 1);
    uint64_t lastVideo = 0;
    for (const Got& g : want)
        if (g.type <= rec::kPacketPFrame) lastVideo = g.timestamp;
    EXPECT_EQ(r.GetFileInfo().firstTimestamp, kT0);
    EXPECT_EQ(r.GetFileInfo().lastTimestamp, lastVideo);
    EXPECT_EQ(r.GetFileInfo().durationMs, (lastVideo - kT0) / 1000);
    // The free count is back to kPoolSize, so no buffer taken during ReadAll is still held.
    EXPECT_EQ(r.FreePacketCount(), size_t(CRecFile::kPoolSize));

    // Rewind gives the same packets again.
    ASSERT_EQ(r.Rewind(), 0);
    EXPECT_EQ(ReadAll(r).size(), want.size());
    r.Close();
    remove(path.c_str());
}

// The name generator turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(Scripts, ReaderStream, testing::ValuesIn(kStreams),
                         [](const testing::TestParamInfo<StreamCase>& i) { return i.param.name; });

// result is what both Open and ProbeFileParam must return: 0 for accepted, 1 for refused.
struct OpenCase {
    const char* name;
    std::function<void(RecordWriter&)> build;
    int result;
};

const OpenCase kOpens[] = {
    {"good", [](RecordWriter& w) { uint64_t ts = kT0; Gop(w, &ts, 3, 500); w.Finish(); }, 0},
    {"lower_case_magic", [](RecordWriter& w) { uint64_t ts = kT0; Gop(w, &ts, 1, 500); w.Finish();
        // Thirteen bytes copy the twelve characters and their NUL, so only the letter case differs
        // from a good magic.
        memcpy(w.Header().magic, "qzr_dvr_10xx", 13); }, 0},
    {"no_nul_after_magic", [](RecordWriter& w) { uint64_t ts = kT0; Gop(w, &ts, 1, 500); w.Finish();
        // Overwriting byte 12 removes the terminator after the magic, and the file is refused.
        w.Header().magic[12] = 'Z'; }, 1},
    {"camera", [](RecordWriter& w) { uint64_t ts = kT0; Gop(w, &ts, 1, 500); w.Finish();
        // A magic starting with "IPC-" is accepted.
        memcpy(w.Header().magic, "IPC-anything", 13); }, 0},
    {"wrong_magic", [](RecordWriter& w) { uint64_t ts = kT0; Gop(w, &ts, 1, 500); w.Finish();
        w.Header().magic[0] = 'X'; }, 1},
    {"short_header", [](RecordWriter& w) { w.Finish(); w.Bytes().resize(500); }, 1},
    {"no_iframe", [](RecordWriter& w) { w.AddVideo(false, kT0, Payload(500)); w.Finish(); }, 1},
    {"no_data", [](RecordWriter& w) { w.Finish(); }, 1},
    {"end_of_data_in_header_area", [](RecordWriter& w) { uint64_t ts = kT0; Gop(w, &ts, 1, 500);
        // An end-of-data offset of 1000 falls inside the header area, and Open refuses the file.
        w.SetEndOfData(1000); w.Finish(); }, 1},
    // Only one I-frame, right at the data start and shorter than a block.
    {"only_first_iframe", [](RecordWriter& w) { w.AddVideo(true, kT0, Payload(100)); w.Finish(); }, 0},
};

class ReaderOpen : public testing::TestWithParam<OpenCase> {};

TEST_P(ReaderOpen, ChecksTheFile) {
    RecordWriter w;
    GetParam().build(w);
    std::string path = TempPath(std::string("open_") + GetParam().name);
    ASSERT_TRUE(recwriter::WriteBytes(path, w.Bytes()));
    CFileQuib r;
    EXPECT_EQ(r.Open(path.c_str()), GetParam().result);
    // IsOpen follows Open's result.
    EXPECT_EQ(r.IsOpen(), GetParam().result == 0);
    FileInfo fi;
    memset(&fi, 0, sizeof(fi));
    EXPECT_EQ(r.ProbeFileParam(&fi, path.c_str()), GetParam().result);
    // ProbeFileParam leaves the reader closed even after a successful Open.
    EXPECT_FALSE(r.IsOpen());
    remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Files, ReaderOpen, testing::ValuesIn(kOpens),
                         [](const testing::TestParamInfo<OpenCase>& i) { return i.param.name; });

// Rewind and ReadPacket on a reader that never opened both fail with 1.
TEST(Reader, RefusesMissingFilesAndOverlongPaths) {
    CFileQuib r;
    EXPECT_EQ(r.Open("no_such_file.h264"), 1);
    std::string longPath(300, 'a');
    EXPECT_EQ(r.Open(longPath.c_str()), 1);
    EXPECT_EQ(r.Rewind(), 1);
    RecPacket* p = nullptr;
    EXPECT_EQ(r.ReadPacket(&p, nullptr), 1);
}

recwriter::HeaderSpec TruckHeader() {
    recwriter::HeaderSpec s;
    s.text1 = "VEHICLE-7";
    s.text2 = "DRIVER";
    // The 40-character text is expected back cut to its first 31 characters.
    s.text3 = "0123456789012345678901234567890123456789";   // longer than 31
    s.text4 = "UNIT";
    s.recordKind = 4;
    s.channels[0] = 0;
    s.channels[1] = 3;
    s.audioCodec = 3;
    return s;
}

TEST(Reader, OpenFillsItsFileInfoAndProbeTheCallers) {
    RecordWriter w(TruckHeader());
    uint64_t ts = kT0;
    Gop(w, &ts, 5, 800);
    InfoFrame last = Info(59);
    w.AddVideo(true, ts, Payload(800), &last);
    w.AddVideo(false, ts + kFrame, Payload(300));
    std::string path = TempPath("fileinfo");
    ASSERT_TRUE(w.WriteFile(path));

    CFileQuib r;
    ASSERT_EQ(r.Open(path.c_str()), 0);
    // Open's file info and Probe's result are checked separately because they differ: here channel
    // and recordKind are 0, and the end minute is 31.
    const FileInfo& fi = r.GetFileInfo();
    EXPECT_EQ(fi.startTime.wYear, 26);
    EXPECT_EQ(fi.startTime.wMinute, 30);
    EXPECT_EQ(fi.endTime.wMinute, 31);
    EXPECT_EQ(fi.lastTimestamp, ts + kFrame);
    EXPECT_EQ(fi.durationMs, (ts + kFrame - kT0) / 1000);
    EXPECT_EQ(fi.channel, 0u);
    EXPECT_EQ(fi.recordKind, 0u);
    EXPECT_STREQ(fi.headerText1, "VEHICLE-7");
    EXPECT_STREQ(fi.headerText2, "DRIVER");
    EXPECT_EQ(std::string(fi.headerText3), std::string("0123456789012345678901234567890"));
    EXPECT_STREQ(fi.headerText4, "UNIT");
    // FileInfo keeps the first 11 characters of the magic and puts a NUL at index 11.
    EXPECT_EQ(std::string(fi.magic, 11), "QZR_DVR_10X");
    EXPECT_EQ(fi.magic[11], 0);
    EXPECT_EQ(r.AudioCodec(), 3u);
    EXPECT_FALSE(r.IsCameraFile());
    r.Close();

    FileInfo probe;
    // Filling with 0x5A shows which fields Probe writes. firstTimestamp and lastTimestamp keep the
    // caller's bytes.
    memset(&probe, 0x5A, sizeof(probe));
    ASSERT_EQ(r.ProbeFileParam(&probe, path.c_str()), 0);
    EXPECT_EQ(probe.endTime.wSecond, 59);            // from the last I-frame
    EXPECT_EQ(probe.endTime.wMinute, 30);
    EXPECT_EQ(probe.startTime.wMinute, 30);
    EXPECT_EQ(probe.durationMs, (ts + kFrame - kT0) / 1000);
    // Unlike Open, Probe reports the header's channels[1] and recordKind.
    EXPECT_EQ(probe.channel, 3u);
    EXPECT_EQ(probe.recordKind, 4u);
    EXPECT_EQ(probe.firstTimestamp, 0x5A5A5A5A5A5A5A5Aull);   // the caller's
    EXPECT_EQ(probe.lastTimestamp, 0x5A5A5A5A5A5A5A5Aull);
    EXPECT_STREQ(probe.headerText1, "VEHICLE-7");
    EXPECT_FALSE(r.IsOpen());
    remove(path.c_str());
}

// Whether a file carries information frames is known at open, from its
// first I-frame and its last video packet: a recorder may start or stop
// writing them part way through a file.
TEST(Reader, OpenTellsWhetherTheFileCarriesInformation) {
    const struct {
        const char* name;
        bool first, middle, last;
        bool carries;
    } cases[] = {
        {"all", true, true, true, true},
        {"none", false, false, false, false},
        {"from_part_way", false, true, true, true},
        {"until_part_way", true, true, false, true},
    };
    // One reader is reused, so Close must leave it ready for the next Open.
    CFileQuib r;
    for (const auto& c : cases) {
        RecordWriter w;
        uint64_t ts = kT0;
        // The three groups take the first, middle and last flags. The expected result is true
        // whenever first or last is true, and middle never decides it.
        Gop(w, &ts, 4, 600, c.first);
        Gop(w, &ts, 4, 600, c.middle);
        Gop(w, &ts, 4, 600, c.last);
        std::string path = TempPath(std::string("carries_") + c.name);
        ASSERT_TRUE(w.WriteFile(path));
        ASSERT_EQ(r.Open(path.c_str()), 0) << c.name;
        EXPECT_EQ(r.CarriesInfo(), c.carries) << c.name;
        r.Close();
        // Close clears the flag.
        EXPECT_FALSE(r.CarriesInfo()) << c.name;
        remove(path.c_str());
    }
}

TEST(Reader, AudioTagsOverrideTheHeaderCodec) {
    recwriter::HeaderSpec s;
    s.audioCodec = 3;
    RecordWriter w(s);
    w.AddVideo(true, kT0, Payload(100));
    w.AddAudio(2, Payload(204));
    w.AddVideo(false, kT0 + kFrame, Payload(100));
    w.AddAudio(3, Payload(168));
    std::string path = TempPath("codec");
    ASSERT_TRUE(w.WriteFile(path));
    CFileQuib r;
    ASSERT_EQ(r.Open(path.c_str()), 0);
    ASSERT_EQ(r.Rewind(), 0);
    RecPacket* p = nullptr;
    uint32_t seen[4] = {};
    // The order read is video, audio 2, video, audio 3. Only the codecs after the two audio
    // packets are checked.
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(r.ReadPacket(&p, nullptr), 0);
        seen[i] = r.AudioCodec();
        r.ReleasePacket(p);
    }
    EXPECT_EQ(seen[1], 2u);
    EXPECT_EQ(seen[3], 3u);
    r.Close();
    remove(path.c_str());
}

TEST(Reader, EmptyPoolFailsTheReadAndLosesNoPacket) {
    RecordWriter w;
    uint64_t ts = kT0;
    Gop(w, &ts, 8, 300);
    std::string path = TempPath("pool");
    ASSERT_TRUE(w.WriteFile(path));
    CFileQuib r;
    ASSERT_EQ(r.Open(path.c_str()), 0);
    ASSERT_EQ(r.Rewind(), 0);
    std::vector<RecPacket*> held;
    // Every packet and information packet is kept unreleased until ReadPacket fails for lack of a
    // buffer.
    for (;;) {
        RecPacket* p = nullptr;
        RecPacket* info = nullptr;
        if (r.ReadPacket(&p, &info) != 0) break;
        held.push_back(p);
        if (info) held.push_back(info);
        ASSERT_LE(held.size(), size_t(CRecFile::kPoolSize));
    }
    // Held plus free packets total 5.
    EXPECT_EQ(r.FreePacketCount(), 5u - held.size());
    uint64_t lastHeld = held.back()->timestamp;
    for (RecPacket* p : held) r.ReleasePacket(p);
    // held[0] has already been released, and a second release does not raise the count.
    r.ReleasePacket(held[0]);            // twice: ignored
    EXPECT_EQ(r.FreePacketCount(), 5u);

    // Reading goes on with the packet that found no buffer.
    std::vector<Got> rest = ReadAll(r);
    std::vector<Got> all = Expected(w, w.Size(), kT0);
    // The read that failed did not consume its packet, so the rest begins at index readBefore of
    // the full expected list.
    size_t readBefore = all.size() - rest.size();
    ASSERT_GT(rest.size(), 0u);
    EXPECT_TRUE(rest.front() == all[readBefore]);
    EXPECT_GE(rest.front().timestamp, lastHeld);
    r.Close();
    remove(path.c_str());
}

TEST(Reader, ReadInfoPacketGivesOnlyInformationBlocks) {
    RecordWriter w;
    uint64_t ts = kT0;
    Gop(w, &ts, 3, 300);
    w.AddVideo(false, ts, Payload(300));   // no block
    std::string path = TempPath("infoonly");
    ASSERT_TRUE(w.WriteFile(path));
    CFileQuib r;
    ASSERT_EQ(r.Open(path.c_str()), 0);
    ASSERT_EQ(r.Rewind(), 0);
    std::vector<uint64_t> stamps;
    RecPacket* info = nullptr;
    // A null first argument asks for information packets only; the limit of 100 stops the loop if
    // the reader never returns non-zero.
    while (stamps.size() < 100 && r.ReadInfoPacket(nullptr, &info) == 0) {
        EXPECT_EQ(info->type, uint32_t(rec::kPacketInfo));
        EXPECT_EQ(info->length, 48u);
        stamps.push_back(info->timestamp);
        r.ReleasePacket(info);
    }
    // The group has four video frames carrying blocks, and the extra P-frame has none, so exactly
    // four stamps come back.
    EXPECT_EQ(stamps, (std::vector<uint64_t>{kT0, kT0 + kFrame, kT0 + 2 * kFrame, kT0 + 3 * kFrame}));
    EXPECT_EQ(r.FreePacketCount(), 5u);
    r.Close();
    remove(path.c_str());
}

// The last video header straddles the 4096-byte blocks of the backward search.
TEST(Reader, LastVideoPacketAcrossABlockBoundary) {
    for (uint32_t k : {1u, 9u, 23u}) {
        RecordWriter w;
        uint64_t ts = kT0;
        Gop(w, &ts, 2, 20000);
        // The distinctive timestamp proves that the backward search found this last packet.
        w.AddVideo(false, 77777777, Payload(100));
        // Size - 124 + 24 = Size - 100, where the 100-byte payload begins, which is the end of its
        // header.
        uint32_t tagEnd = w.Size() - 124 + 24;
        // Garbage so that the header ends k bytes into the last block.
        w.AddRaw(Payload(4096 - k - (w.Size() - tagEnd), 7));
        std::string path = TempPath("lastblock");
        ASSERT_TRUE(w.WriteFile(path));
        CFileQuib r;
        ASSERT_EQ(r.Open(path.c_str()), 0) << k;
        EXPECT_EQ(r.GetFileInfo().lastTimestamp, 77777777u) << k;
        r.Close();
        remove(path.c_str());
    }
}

}  // namespace

namespace {

// Deleting an open reader lets go of the file (Windows keeps open files).
TEST(Reader, DestructionClosesTheFile) {
    RecordWriter w;
    w.AddVideo(true, kT0, Payload(100));
    std::string path = TempPath("destroy");
    ASSERT_TRUE(w.WriteFile(path));
    CFileQuib* r = new CFileQuib;
    ASSERT_EQ(r->Open(path.c_str()), 0);
    delete r;
    EXPECT_EQ(remove(path.c_str()), 0);
}

}  // namespace
