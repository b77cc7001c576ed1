/*
 * Reads recording files: it checks the header magic, bounds the data region, finds packets by
 * scanning a buffer for tags, and hands out audio, video and info packets taken from a pool. Open
 * and ProbeFileParam both go through OpenAndCheck and then search for the first I-frame and the
 * last video frame, using what they find to fill in file information. ReadPacket keeps its place
 * in the scan buffer across calls (buffered_, readOffset_, pos_), along with bookmark_ and
 * lastVideoTimestamp_; Rewind and the step flags reset that state. The public entry points take
 * fileLock_; ReadInfoPacket takes it and then calls ReadPacket, which takes it again.
 */
#include "FileQuib.h"

#include <string.h>

#include <algorithm>

using rec::TagKind;

namespace {

constexpr int64_t kDataStart = rec::kDataStart;

// Files up to 4 GB carry uint32 offsets; positions inside are 64-bit so that
// everything beyond 2 GB stays reachable.
int Seek64(FILE* f, int64_t pos) {
#ifdef _WIN32
    // Returns 0 on success, as fseek does.
    return _fseeki64(f, pos, SEEK_SET);
#else
    return fseeko(f, off_t(pos), SEEK_SET);
#endif
}

int64_t Size64(FILE* f) {
#ifdef _WIN32
    // Leaves the stream at its end and returns -1 on failure; OpenAndCheck seeks back to 0 through
    // ReadAt.
    if (_fseeki64(f, 0, SEEK_END) != 0) return -1;
    return _ftelli64(f);
#else
    if (fseeko(f, 0, SEEK_END) != 0) return -1;
    return int64_t(ftello(f));
#endif
}

uint32_t DurationMs(uint64_t first, uint64_t last) {
    // Timestamps are divided by 1000, so first 1,000,000 and last 3,500,000 give 2500. If last is
    // not after first, the result is 0.
    return last > first ? uint32_t((last - first) / 1000) : 0;
}

// Cheap first look before the full tag test: bytes 2-3 are "ip" or "aa".
inline bool MaybeTag(const uint8_t* p) {
    // Catches most bytes before ClassifyTag is called; ClassifyTag still decides.
    return (p[2] == 'i' && p[3] == 'p') || (p[2] == 'a' && p[3] == 'a');
}

}  // namespace

uint32_t IFrameBackLink(const rec::IFrameRecord& record) {
    // The link sits at byte 32 of the information block; a shorter block
    // holds none, and the bytes there belong to the picture.
    if (record.header.infoLength < offsetof(InfoFrame, backLink) + 4) return 0;
    return record.info.backLink;
}

CFileQuib::CFileQuib() {
    // A zeroed header until a file is read, so nothing stale is taken from it.
    memset(&header_, 0, sizeof(header_));
}

CFileQuib::~CFileQuib() {
    // Owners are meant to Close first; one that deletes an open reader must
    // not leak the stream with it.
    CloseFile();
    iframeIndex_.clear();
}

// ---- file access ---------------------------------------------------------

bool CFileQuib::SeekTo(int64_t pos) {
    // pos_ changes only on a successful seek.
    if (!file_ || pos < 0) return false;
    if (Seek64(file_, pos) != 0) return false;
    pos_ = pos;
    return true;
}

size_t CFileQuib::ReadBytes(void* dest, size_t count) {
    if (!file_ || count == 0) return 0;
    size_t got = fread(dest, 1, count, file_);
    // pos_ and bytesRead_ both advance by the bytes actually read, not by the count asked for.
    pos_ += int64_t(got);
    bytesRead_ += got;
    return got;
}

size_t CFileQuib::ReadAt(int64_t pos, void* dest, size_t count) {
    // A failed seek reads nothing, so the whole destination is zeroed.
    size_t got = SeekTo(pos) ? ReadBytes(dest, count) : 0;
    // A short read must not leave older bytes to be taken as data.
    if (got < count) memset(static_cast<uint8_t*>(dest) + got, 0, count - got);
    return got;
}

int CFileQuib::OpenAndCheck(const char* path) {
    // Returns 0 on success and 1 on failure. Scanning later needs scanBuffer_, so without it
    // nothing is opened.
    if (!path || !scanBuffer_) return 1;
    size_t len = strlen(path);
    // A path of exactly kPathSize characters is refused, because its terminator would not fit.
    if (len >= kPathSize) return 1;   // the path must fit its field whole
    file_ = fopen(path, "rb");
    if (!file_) return 1;
    memcpy(path_, path, len + 1);
    fileSize_ = Size64(file_);
    // -1 marks the position as unknown after Size64 moved the stream to its end; ReadAt seeks to 0
    // next.
    pos_ = -1;
    if (fileSize_ < 0 || ReadAt(0, &header_, sizeof(header_)) < sizeof(header_)) {
        memset(&header_, 0, sizeof(header_));
        CloseFile();
        return 1;
    }
    fileKind_ = rec::CheckMagic(header_);
    if (fileKind_ == rec::FileKind::Invalid) {
        CloseFile();
        return 1;
    }
    // The header's end of data may lie beyond the file, or before its data.
    dataEnd_ = fileSize_;
    // For a 10 MB file, an endOfData of 8 MB gives 8 MB, while an endOfData of 0 or 12 MB gives
    // the file size. The next line raises anything below kDataStart to kDataStart.
    if (header_.endOfData != 0 && int64_t(header_.endOfData) < fileSize_) dataEnd_ = header_.endOfData;
    if (dataEnd_ < kDataStart) dataEnd_ = kDataStart;
    EmptyScanBuffer();
    return 0;
}

void CFileQuib::CloseFile() {
    // Can run with no file open; it then only clears the scan state and the info flag.
    if (file_) fclose(file_);
    file_ = nullptr;
    EmptyScanBuffer();
    carriesInfo_ = false;
}

// ---- tag search ----------------------------------------------------------

uint32_t CFileQuib::PacketSize(const uint8_t* p, int64_t tagOffset, TagKind* kind) const {
    TagKind k = rec::ClassifyTag(p);
    if (k == TagKind::None) return 0;
    uint64_t size;
    if (rec::IsVideoTag(k))
        size = rec::kVideoHeaderSize + uint64_t(rec::LoadLE16(p + 12)) + rec::LoadLE32(p + 8);
    else
        size = rec::kAudioHeaderSize + uint64_t(rec::LoadLE16(p + 4));
    // A packet this reader could never hold, or one that runs past the data,
    // is corrupt: taking it would throw away everything after it.
    if (size > kScanBufferSize) return 0;
    if (tagOffset < kDataStart || tagOffset + int64_t(size) > dataEnd_) return 0;
    *kind = k;
    return uint32_t(size);
}

bool CFileQuib::FindTag(uint32_t start, int64_t bufferPos, uint32_t* at, TagKind* kind,
                        uint32_t* size) {
    // ClassifyTag reads 16 bytes at p, so with 100 bytes buffered the last position tried is 84.
    for (uint32_t p = start; p + 16 <= buffered_; ++p) {
        const uint8_t* q = scanBuffer_ + p;
        if (!MaybeTag(q)) continue;
        TagKind k;
        uint32_t s = PacketSize(q, bufferPos + p, &k);
        if (!s) continue;
        // A tag found here updates audioCodec_, even though Open took the codec from the header.
        if (rec::IsAudioTag(k)) audioCodec_ = rec::TagAudioCodec(k);
        *at = p;
        *kind = k;
        *size = s;
        return true;
    }
    return false;
}

bool CFileQuib::FillBuffer() {
    // Returns true once a read was tried, even if it got no bytes, so callers check buffered_
    // themselves.
    if (!file_ || buffered_ >= scanCapacity_ || pos_ >= dataEnd_) return false;
    // Reads only up to dataEnd_: with 15 bytes buffered and 1000 bytes of data left, it reads 1000
    // bytes if they fit in the buffer.
    int64_t want = std::min<int64_t>(scanCapacity_ - buffered_, dataEnd_ - pos_);
    buffered_ += uint32_t(ReadBytes(scanBuffer_ + buffered_, size_t(want)));
    return true;
}

// ---- pool ----------------------------------------------------------------

int CFileQuib::ReleasePacket(RecPacket* packet) {
    GivePacket(packet);
    // Always 0.
    return 0;
}

// ---- open, close, rewind -------------------------------------------------

int CFileQuib::Open(const char* path) {
    CAutoLock hold(fileLock_);
    // Any file already open is closed first, so Open on an open reader switches to the new file.
    CloseFile();
    if (OpenAndCheck(path) != 0) return 1;
    // A header codec of 0 leaves audioCodec_ as it was.
    if (header_.audioCodec != 0) audioCodec_ = header_.audioCodec;

    IFrameHit first;
    uint64_t last = 0;
    uint32_t lastInfoLength = 0;
    // If either search fails, the file is closed again and Open fails.
    if (!FindFirstIFrame(&first) || !FindLastVideoFrame(&last, &lastInfoLength)) {
        CloseFile();
        return 1;
    }
    // The file counts as carrying info if either the first I-frame or the last video frame has an
    // info block.
    carriesInfo_ = first.record.header.infoLength != 0 || lastInfoLength != 0;
    const size_t hs = sizeof(header_);
    rec::DateBytesToSystemTime(header_.start, &fileInfo_.startTime);
    rec::DateBytesToSystemTime(header_.end, &fileInfo_.endTime);
    fileInfo_.firstTimestamp = first.record.header.timestamp;
    fileInfo_.lastTimestamp = last;
    fileInfo_.durationMs = DurationMs(fileInfo_.firstTimestamp, last);
    // Each copy is limited to the bytes from its text field to the end of the header.
    rec::CopyHeaderText(fileInfo_.headerText1, header_.text1, hs - offsetof(rec::RecFileHeader, text1), rec::kHeaderTextMax);
    rec::CopyHeaderText(fileInfo_.headerText2, header_.text2, hs - offsetof(rec::RecFileHeader, text2), rec::kHeaderTextMax);
    rec::CopyHeaderText(fileInfo_.headerText3, header_.text3, hs - offsetof(rec::RecFileHeader, text3), rec::kHeaderTextMax);
    rec::CopyHeaderText(fileInfo_.headerText4, header_.text4, hs - offsetof(rec::RecFileHeader, text4), rec::kHeaderTextMax);
    rec::CopyHeaderText(fileInfo_.magic, header_.magic, sizeof(header_.magic), rec::kMagicCopy);

    // Streaming starts with an empty scan buffer, whatever the searches above left in it.
    EmptyScanBuffer();
    lastVideoTimestamp_ = fileInfo_.firstTimestamp;
    bookmark_ = kDataStart;
    forwardStep_ = backwardStep_ = false;
    return 0;
}

int CFileQuib::Close() {
    CAutoLock hold(fileLock_);
    CloseFile();
    return 0;
}

int CFileQuib::Rewind() {
    CAutoLock hold(fileLock_);
    if (!file_) return 1;
    SeekTo(kDataStart);
    EmptyScanBuffer();
    lastVideoTimestamp_ = fileInfo_.firstTimestamp;
    bookmark_ = kDataStart;
    // Stepping starts again from the first I-frame too.
    forwardStep_ = backwardStep_ = false;
    return 0;
}

// ---- streaming -----------------------------------------------------------

int CFileQuib::ReadPacket(RecPacket** packet, RecPacket** info) {
    CAutoLock hold(fileLock_);
    if (!file_ || !packet) return 1;
    // A step read into the scan buffer behind our back.
    if (backwardStep_ || forwardStep_) {
        EmptyScanBuffer();
        backwardStep_ = forwardStep_ = false;
    }
    for (;;) {
        // interrupted_ is checked on every pass, so another thread can stop a long scan.
        if (interrupted_.load()) return 1;
        if (buffered_ - readOffset_ < 16) {
            // The unread tail is moved to the front before refilling, so a tag cut off at the
            // buffer's end is kept.
            uint32_t rest = buffered_ - readOffset_;
            memmove(scanBuffer_, scanBuffer_ + readOffset_, rest);
            buffered_ = rest;
            readOffset_ = 0;
            if (!FillBuffer() || buffered_ < 16) return 1;
        }
        // pos_ lies just past the last byte read, so with pos_ at 70,000 and 4,000 bytes buffered,
        // scanBuffer_[0] is file offset 66,000.
        const int64_t bufferPos = pos_ - buffered_;
        uint32_t p = 0, size = 0;
        TagKind kind = TagKind::None;
        if (!FindTag(readOffset_, bufferPos, &p, &kind, &size)) {
            // The last 15 bytes were not searched yet: a tag may start there.
            memmove(scanBuffer_, scanBuffer_ + buffered_ - 15, 15);
            buffered_ = 15;
            readOffset_ = 0;
            if (!FillBuffer()) return 1;
            continue;
        }
        if (buffered_ - p < size) {
            // The tag is moved to the front so the rest of the packet can be read in behind it; if
            // the packet still does not fit, the read fails.
            memmove(scanBuffer_, scanBuffer_ + p, buffered_ - p);
            buffered_ -= p;
            readOffset_ = 0;
            if (!FillBuffer() || buffered_ < size) return 1;
            continue;
        }

        // The packet lies whole in the buffer. Without a free packet the read
        // fails and stays at the tag, so it is delivered once one comes back.
        readOffset_ = p;
        const uint8_t* t = scanBuffer_ + p;
        if (rec::IsAudioTag(kind)) {
            RecPacket* a = TakePacket(size);
            if (!a) return 1;
            // Audio takes the timestamp of the video packet read before it.
            a->timestamp = lastVideoTimestamp_;
            a->type = rec::kPacketAudio;
            a->length = size - uint32_t(rec::kAudioHeaderSize);
            memcpy(a->data, t + rec::kAudioHeaderSize, a->length);
            *packet = a;
        } else {
            const uint32_t infoLength = rec::LoadLE16(t + 12);
            const uint32_t videoLength = rec::LoadLE32(t + 8);
            const uint64_t timestamp = rec::LoadLE64(t + 16);
            RecPacket* v = TakePacket(size);
            if (!v) return 1;
            RecPacket* in = nullptr;
            // An info packet is taken only when the caller passes info; otherwise the info bytes
            // are skipped.
            if (infoLength != 0 && info) {
                in = TakePacket(size);
                if (!in) {
                    // The video packet goes back to the pool, so a failed info take loses nothing
                    // and the tag is read again next time.
                    GivePacket(v);
                    return 1;
                }
                in->timestamp = timestamp;
                in->type = rec::kPacketInfo;
                in->length = infoLength;
                memcpy(in->data, t + rec::kVideoHeaderSize, infoLength);
            }
            v->timestamp = timestamp;
            v->type = kind == TagKind::IFrame ? rec::kPacketIFrame : rec::kPacketPFrame;
            v->length = videoLength;
            memcpy(v->data, t + rec::kVideoHeaderSize + infoLength, videoLength);
            lastVideoTimestamp_ = timestamp;
            *packet = v;
            if (in) *info = in;
        }
        // bookmark_ is the file offset of the tag just delivered.
        bookmark_ = bufferPos + p;
        readOffset_ = p + size;
        return 0;
    }
}

int CFileQuib::ReadInfoPacket(RecPacket** /*unused*/, RecPacket** info) {
    CAutoLock hold(fileLock_);
    if (!info) return 1;
    // Reads and returns packets to the pool until one comes with an info packet; reaching the end
    // of the data returns 1.
    for (;;) {
        RecPacket* packet = nullptr;
        RecPacket* in = nullptr;
        if (ReadPacket(&packet, &in) != 0) return 1;
        lastVideoTimestamp_ = packet->timestamp;
        GivePacket(packet);
        if (in) {
            *info = in;
            return 0;
        }
    }
}

int CFileQuib::ReadRaw(void* buffer, uint32_t count) {
    // Reads from offset 0 and moves pos_. It returns 0 even when nothing could be read.
    if (file_ && buffer && SeekTo(0)) ReadBytes(buffer, count);
    return 0;
}

// ---- probe ---------------------------------------------------------------

int CFileQuib::ProbeFileParam(FileInfo* out, const char* path) {
    CAutoLock hold(fileLock_);
    if (!out) return 1;
    // A probe closes any open file and leaves the reader closed at the end.
    CloseFile();
    if (OpenAndCheck(path) != 0) return 1;
    IFrameHit first;
    uint64_t last = 0;
    if (!FindFirstIFrame(&first) || !FindLastVideoFrame(&last)) {
        CloseFile();
        return 1;
    }
    rec::DateBytesToSystemTime(header_.start, &out->startTime);
    rec::DateBytesToSystemTime(header_.end, &out->endTime);
    IFrameHit lastIFrame;
    // If the last I-frame can be found block by block, its info date replaces the header's end
    // time.
    if (FindLastIFrameByBlocks(&lastIFrame))
        rec::DateBytesToSystemTime(&lastIFrame.record.info.year, &out->endTime);
    out->durationMs = DurationMs(first.record.header.timestamp, last);
    out->recordKind = header_.recordKind;
    out->channel = 0;
    // The first channel record with a nonzero channel number is taken; if there is none, channel
    // stays 0.
    for (const rec::ChannelRecord& c : header_.channels) {
        if (c.channel != 0) {
            out->channel = c.channel;
            break;
        }
    }
    const size_t hs = sizeof(header_);
    rec::CopyHeaderText(out->magic, header_.magic, sizeof(header_.magic), rec::kMagicCopy);
    rec::CopyHeaderText(out->headerText1, header_.text1, hs - offsetof(rec::RecFileHeader, text1), rec::kHeaderTextMax);
    rec::CopyHeaderText(out->headerText2, header_.text2, hs - offsetof(rec::RecFileHeader, text2), rec::kHeaderTextMax);
    rec::CopyHeaderText(out->headerText3, header_.text3, hs - offsetof(rec::RecFileHeader, text3), rec::kHeaderTextMax);
    rec::CopyHeaderText(out->headerText4, header_.text4, hs - offsetof(rec::RecFileHeader, text4), rec::kHeaderTextMax);
    CloseFile();
    return 0;
}
