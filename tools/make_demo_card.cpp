// make_demo_card [--start HHMMSS] [--first SECONDS] [--no-info C]... [--fps N]
//                STREAMS OUT [LATITUDE LONGITUDE [east|west]]
// Reads STREAMS/chC-R.h264 (channel C = 1..4, recording R = 0, 1: Annex B
// H.264, 25 frames a second or N (1-35) with --fps, one minute each; the
// file names tell the rate) and writes the card folder
// OUT/YYYYMMDD with one record file per channel and recording. Sound comes
// from STREAMS/chC-R.g726 (raw G.726, 40 kbit/s) or STREAMS/chC-R.ima.wav
// (IMA ADPCM in 256-byte blocks) where one is there. The drive starts at
// the given position (degrees, negative south and west) or in Hangzhou,
// heading north-east, or north-west when "west" follows the position.
// --start: the first recordings start at HHMMSS (08:30:00 without it);
// --first: they last SECONDS (at most what their streams hold), and the
// second ones follow them. A recording that starts past midnight carries
// the next day's date.
// --no-info C: the files of channel C are written without information
// frames, as by a recorder set not to write them.
#include "DemoCard.h"
#include "RecordWriter.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>

using namespace recwriter;

static int Usage() {
    fprintf(stderr,
            "usage: make_demo_card [--start HHMMSS] [--first SECONDS] [--no-info C]... [--fps N] "
            "STREAMS OUT [LATITUDE LONGITUDE [east|west]]\n");
    return 2;
}

int main(int argc, char** argv) {
    DemoRecording base;
    int first = 0;  // 0: as long as the streams
    bool noInfo[5] = {};
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--start" || a == "--first") && i + 1 < argc) {
            (a == "--start" ? base.startHms : first) = atoi(argv[++i]);
            continue;
        }
        if (a == "--fps" && i + 1 < argc) {
            base.fps = atoi(argv[++i]);
            if (base.fps < 1 || base.fps > 35) {
                fprintf(stderr, "make_demo_card: FPS %s is not 1-35\n", argv[i]);
                return 2;
            }
            continue;
        }
        if (a == "--no-info" && i + 1 < argc) {
            const int channel = atoi(argv[++i]);
            if (channel < 1 || channel > 4) {
                fprintf(stderr, "make_demo_card: no channel %s\n", argv[i]);
                return 2;
            }
            noInfo[channel] = true;
            continue;
        }
        args.push_back(a);
    }
    const bool direction = args.size() == 5 && (args[4] == "east" || args[4] == "west");
    if ((args.size() != 2 && args.size() != 4 && !direction) || base.startHms < 0 || base.startHms > 235959 ||
        base.startHms % 100 > 59 || base.startHms / 100 % 100 > 59 || first < 0)
        return Usage();
    std::string streams = args[0], out = args[1];
    if (args.size() >= 4) {
        base.startLatitude = atof(args[2].c_str());
        base.startLongitude = atof(args[3].c_str());
    }
    base.westward = direction && args[4] == "west";
    // The name's frame-rate character: a digit, or 'a' for 10 on.
    const char rate = base.fps < 10 ? char('0' + base.fps) : char('a' + base.fps - 10);
    char day[16];
    snprintf(day, sizeof(day), "%04d%02d%02d", base.year, base.month, base.day);
    std::string folder = out + "\\" + day;
    CreateDirectoryA(out.c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    for (int channel = 1; channel <= 4; ++channel) {
        int before = 0;  // the second recording starts where the first ends
        for (int rec = 0; rec < 2; ++rec) {
            std::string in = streams + "\\ch" + std::to_string(channel) + "-" + std::to_string(rec) + ".h264";
            std::vector<uint8_t> stream;
            if (!ReadBytes(in, &stream)) {
                fprintf(stderr, "make_demo_card: cannot read %s\n", in.c_str());
                return 1;
            }
            std::vector<H264Frame> frames = SplitAnnexB(stream);
            if (rec == 0 && first > 0 && frames.size() > size_t(first) * size_t(base.fps))
                frames.resize(size_t(first) * size_t(base.fps));
            DemoRecording r = base;
            r.channel = channel;
            r.startHms = AddSecondsHms(base.startHms, before);
            if (r.startHms < base.startHms) NextDay(&r.year, &r.month, &r.day);
            r.routeOffset = before;
            r.seconds = int(frames.size() / size_t(r.fps));
            before += r.seconds;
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
            std::string name = RecordFileName(channel, r.startHms, AddSecondsHms(r.startHms, r.seconds), '0', '0', rate);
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
