/*
 * Builds demo recorder files. It supplies file names, HHMMSS time arithmetic, and the dates and
 * microsecond timestamps carried by the headers and packets. BuildDemoRecording walks a DemoRoute
 * in step with the pictures and writes one video packet with an information frame per picture.
 * When sound is given, one audio packet follows each picture with the frames due by then. The
 * route is first advanced by routeOffset, so consecutive recordings continue the same drive.
 */
#include "DemoCard.h"

#include "DemoRoute.h"
#include "RecordWriter.h"
#include "VoiceEngine.h"

#include <stdio.h>

namespace recwriter {

std::string RecordFileName(int channel, int startHms, int endHms, char standard, char resolution,
                           char frameRate) {
    char name[64];
    // Channel 3 from 83000 to 83100 with the defaults gives 100-03-083000-083100-00p000.h264.
    snprintf(name, sizeof(name), "100-%02d-%06d-%06d-%c%c%c000.h264", channel, startHms, endHms, standard,
             resolution, frameRate);
    return name;
}

int AddSecondsHms(int hms, int seconds) {
    // HHMMSS to seconds of the day plus the added seconds, wrapped at 86400: 235959 + 1 is 86400,
    // which becomes 0.
    int total = hms / 10000 * 3600 + hms / 100 % 100 * 60 + hms % 100 + seconds;
    total %= 86400;
    return total / 3600 * 10000 + total / 60 % 60 * 100 + total % 60;
}

static int64_t DaysFromCivil(int y, int m, int d) {
    // Days since 1970-01-01 of a proleptic Gregorian date.
    y -= m <= 2;
    // Eras of 400 years; subtracting 399 first makes the division round down for negative years.
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // Day of a year counted from March, so February's leap day falls last; March 1 gives
    // (153*0+2)/5 + 1 - 1 = 0.
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

uint64_t TimestampOf(int year, int month, int day, int hms) {
    // Relative to 2000-01-01: 2000-03-01 is 60 days later, since 2000 is a leap year.
    int64_t days = DaysFromCivil(year, month, day) - DaysFromCivil(2000, 1, 1);
    int64_t secs = days * 86400 + hms / 10000 * 3600 + hms / 100 % 100 * 60 + hms % 100;
    return uint64_t(secs) * 1000000u;
}

void NextDay(int* year, int* month, int* day) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
    const int inMonth = *month == 2 && leap ? 29 : days[(*month - 1) % 12];
    if (++*day <= inMonth) return;
    *day = 1;
    if (++*month <= 12) return;
    *month = 1;
    ++*year;
}

// The date and time of `hms`, a time of the recording: on the next day
// when it lies before the recording's start (past midnight).
static void DateBytes(const DemoRecording& r, int hms, uint8_t out[6]) {
    int year = r.year, month = r.month, day = r.day;
    // A time before the start means the recording ran past midnight: starting at 235930, a time of
    // 10 is dated the next day.
    if (hms < r.startHms) NextDay(&year, &month, &day);
    // The year is stored as its offset from 2000 in one byte.
    out[0] = uint8_t(year - 2000);
    out[1] = uint8_t(month);
    out[2] = uint8_t(day);
    out[3] = uint8_t(hms / 10000);
    out[4] = uint8_t(hms / 100 % 100);
    out[5] = uint8_t(hms % 100);
}

uint64_t AudioFrameUs(int codec) {
    int samples = codec == 2 ? kVoiceG726FrameSamples : kVoiceAdpcmFrameSamples;
    return uint64_t(samples) * 1000000u / 8000u;
}

std::vector<uint8_t> BuildDemoRecording(const DemoRecording& r, const std::vector<H264Frame>& frames,
                                        const AudioFrames* audio) {
    HeaderSpec spec;
    // The header names a codec only when audio frames are also passed.
    if (audio && r.audioCodec) spec.audioCodec = uint8_t(r.audioCodec);
    int endHms = AddSecondsHms(r.startHms, r.seconds);
    DateBytes(r, r.startHms, spec.start);
    DateBytes(r, endHms, spec.end);
    spec.channels[0] = uint8_t(r.channel);
    spec.text1 = "ZV-0042";
    spec.text2 = "Zarv demo";
    spec.text3 = "Fleet 7";
    spec.text4 = "CH" + std::to_string(r.channel);
    // The writer gets channel - 1 in four bits: channel 2 writes tag channel 1.
    RecordWriter w(spec, unsigned(r.channel - 1) & 0xF);

    DemoRoute route(r.startLatitude, r.startLongitude, r.westward);
    const double step = 1.0 / r.fps;
    // Advances the drive by routeOffset in whole picture steps; the half-step margin keeps
    // rounding in t from adding or losing a step.
    for (double t = 0; t + step / 2 < r.routeOffset; t += step) route.Step(step);

    uint64_t base = TimestampOf(r.year, r.month, r.day, r.startHms) + r.startOffsetUs;
    const uint64_t frameUs = 1000000u / uint64_t(r.fps);
    const uint64_t audioUs = AudioFrameUs(r.audioCodec);
    size_t nextAudio = 0;
    for (size_t k = 0; k < frames.size(); ++k) {
        // Picture 0 takes the route's current state; each later picture steps the route first.
        const VehicleState& s = k == 0 ? route.State() : route.Step(step);
        uint8_t date[6];
        // Dated by the whole second the picture falls in: at 25 fps, picture 25 is startHms + 1.
        DateBytes(r, AddSecondsHms(r.startHms, int(k / size_t(r.fps))), date);
        InfoFrame info = MakeInfoFrame(s, date);
        if (r.infoBlock)
            w.AddVideo(frames[k].intra, base + k * frameUs, frames[k].bytes, r.infoBlock(k, info));
        else
            w.AddVideo(frames[k].intra, base + k * frameUs, frames[k].bytes, &info);
        if (!audio || !r.audioCodec) continue;
        // The packet stays within its 16-bit payload length.
        std::vector<uint8_t> payload;
        // Takes the audio frames that start before the next picture is due, stopping before the
        // payload would pass 0xFFFF bytes. Frames left over go into later packets.
        while (nextAudio < audio->size() && nextAudio * audioUs < (k + 1) * frameUs &&
               payload.size() + (*audio)[nextAudio].size() <= 0xFFFF) {
            const std::vector<uint8_t>& f = (*audio)[nextAudio++];
            payload.insert(payload.end(), f.begin(), f.end());
        }
        // No audio packet is written after a picture when no frame was due.
        if (!payload.empty()) w.AddAudio(unsigned(r.audioCodec), payload);
    }
    return w.Finish();
}

}  // namespace recwriter
