/*
 * Builds one channel's test record file from that channel's coded H.264 fixture and a shared G.726
 * speech fixture, feeding a RecordWriter one picture at a time. Each picture is stamped
 * GroupStart() + offsetUs + k * kFrameUs, optionally carries an information frame, and is followed
 * by one sound frame. Finish must run before WriteFile.
 */
#include "ChannelRecordings.h"

#include "AudioFraming.h"
#include "DemoCard.h"
#include "H264Stream.h"
#include "RecordWriter.h"
#include "Ostrivel.h"

#include <vector>

namespace e2e {

uint64_t GroupStart() { return recwriter::TimestampOf(2026, 12, 10, 83000); }

bool WriteChannelRecording(const std::string& path, int channel, uint64_t offsetUs, size_t frames,
                           bool withInfo) {
    std::vector<uint8_t> stream, codes;
    if (!recwriter::ReadBytes("coded_ch" + std::to_string(channel) + ".h264", &stream)) return false;
    if (!recwriter::ReadBytes("../voice/fixtures/speech.g726", &codes)) return false;
    std::vector<recwriter::H264Frame> pictures = recwriter::SplitAnnexB(stream);
    recwriter::AudioFrames sound = recwriter::FrameG726Codes(codes);
    // The sound.empty() test also keeps the k % sound.size() below from dividing by zero.
    if (pictures.size() < frames || sound.empty()) return false;

    recwriter::HeaderSpec spec;
    spec.audioCodec = 2;
    // Header channel and label are 1-based: channel 0 is written as "CH1".
    spec.channels[0] = uint8_t(channel + 1);
    spec.text4 = "CH" + std::to_string(channel + 1);
    recwriter::RecordWriter w(spec, unsigned(channel));
    const uint64_t first = GroupStart() + offsetUs;
    for (size_t k = 0; k < frames; ++k) {
        uint64_t at = first + k * kFrameUs;
        InfoFrame info{};
        info.year = 26;
        info.month = 12;
        info.day = 10;
        info.hour = 8;
        info.minute = 30;
        // Only the second follows the timestamp; hour and minute stay 08:30 for every offset.
        info.second = uint8_t(at / 1000000 % 60);
        info.gpsValid = 'A';
        info.speedKmh = uint16_t(k);
        info.heading = uint16_t(channel);
        w.AddVideo(pictures[k].intra, at, pictures[k].bytes, withInfo ? &info : nullptr);
        // Sound frames repeat cyclically when the speech is shorter than the pictures.
        w.AddAudio(2, sound[k % sound.size()]);
    }
    w.Finish();
    return w.WriteFile(path);
}

}  // namespace e2e
