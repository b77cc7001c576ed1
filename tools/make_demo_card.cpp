// make_demo_card [--no-info C]... STREAMS OUT [LATITUDE LONGITUDE [east|west]]
// Reads STREAMS/chC-R.h264 (channel C = 1..4, recording R = 0, 1: Annex B
// H.264, 25 frames a second, one minute each) and writes the card folder
// OUT/YYYYMMDD with one record file per channel and recording. Sound comes
// from STREAMS/chC-R.g726 (raw G.726, 40 kbit/s) or STREAMS/chC-R.ima.wav
// (IMA ADPCM in 256-byte blocks) where one is there. The drive starts at
// the given position (degrees, negative south and west) or in Hangzhou,
// heading north-east, or north-west when "west" follows the position.
// The files of a channel named with --no-info are written without
// information frames, as by a recorder set not to write them.
#include "DemoCard.h"
#include "RecordWriter.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>

using namespace recwriter;

int main(int argc, char** argv) {
    bool noInfo[5] = {};
    int a = 1;
    for (; a + 1 < argc && strcmp(argv[a], "--no-info") == 0; a += 2) {
        const int channel = atoi(argv[a + 1]);
        if (channel < 1 || channel > 4) {
            fprintf(stderr, "make_demo_card: no channel %s\n", argv[a + 1]);
            return 2;
        }
        noInfo[channel] = true;
    }
    const int rest = argc - a;
    const bool direction = rest == 5 && (strcmp(argv[a + 4], "east") == 0 || strcmp(argv[a + 4], "west") == 0);
    if (rest != 2 && rest != 4 && !direction) {
        fprintf(stderr, "usage: make_demo_card [--no-info C]... STREAMS OUT [LATITUDE LONGITUDE [east|west]]\n");
        return 2;
    }
    std::string streams = argv[a], out = argv[a + 1];
    DemoRecording base;
    if (rest >= 4) {
        base.startLatitude = atof(argv[a + 2]);
        base.startLongitude = atof(argv[a + 3]);
    }
    base.westward = direction && strcmp(argv[a + 4], "west") == 0;
    char day[16];
    snprintf(day, sizeof(day), "%04d%02d%02d", base.year, base.month, base.day);
    std::string folder = out + "\\" + day;
    CreateDirectoryA(out.c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    for (int channel = 1; channel <= 4; ++channel) {
        for (int rec = 0; rec < 2; ++rec) {
            std::string in = streams + "\\ch" + std::to_string(channel) + "-" + std::to_string(rec) + ".h264";
            std::vector<uint8_t> stream;
            if (!ReadBytes(in, &stream)) {
                fprintf(stderr, "make_demo_card: cannot read %s\n", in.c_str());
                return 1;
            }
            std::vector<H264Frame> frames = SplitAnnexB(stream);
            DemoRecording r = base;
            r.channel = channel;
            r.startHms = AddSecondsHms(base.startHms, rec * base.seconds);
            r.routeOffset = rec * base.seconds;
            r.seconds = int(frames.size() / size_t(r.fps));
            if (noInfo[channel])
                r.infoBlock = [](size_t, const InfoFrame&) { return std::vector<uint8_t>(); };
            // Sound, where the streams have it.
            AudioFrames audio;
            std::vector<uint8_t> bytes, blocks;
            std::string sound = streams + "\\ch" + std::to_string(channel) + "-" + std::to_string(rec);
            if (ReadBytes(sound + ".g726", &bytes)) {
                audio = FrameG726Codes(bytes);
                r.audioCodec = 2;
            } else if (ReadBytes(sound + ".ima.wav", &bytes) && ReadWavData(bytes, &blocks)) {
                audio = FrameImaBlocks(blocks, 256);
                r.audioCodec = 3;
            }
            std::string name = RecordFileName(channel, r.startHms, AddSecondsHms(r.startHms, r.seconds));
            std::string path = folder + "\\" + name;
            if (!WriteBytes(path, BuildDemoRecording(r, frames, &audio))) {
                fprintf(stderr, "make_demo_card: cannot write %s\n", path.c_str());
                return 1;
            }
            printf("%s (%zu frames, %zu sound frames)\n", name.c_str(), frames.size(), audio.size());
        }
    }
    return 0;
}
