/*
 * Writes a playable recording for one channel by cutting a prebuilt H.264 stream into frames and
 * keeping only the seconds asked for. The kept frames are passed to the record writer, which packs
 * them under the recorder's file name. The result is the written path, or an empty string on any
 * failure.
 */
#include "testing/PlaybackRecordings.h"

#include "DemoCard.h"
#include "H264Stream.h"
#include "RecordWriter.h"

#include <windows.h>

#include <vector>

namespace fixture {

unsigned long ChannelColour(int channel)
{
    static const COLORREF colours[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
    // Any channel outside 1..4 gets 0.
    return channel >= 1 && channel <= 4 ? colours[channel - 1] : 0;
}

std::wstring WritePlayableRecording(const std::wstring& folder, int channel, int startHms, int seconds,
                                    std::function<std::vector<uint8_t>(size_t k, const InfoFrame& drive)> infoBlock,
                                    int day)
{
    // The streams are made at build time beside the tests (player/CMakeLists.txt).
    std::vector<uint8_t> stream;
    // The stream's name comes from the channel, so for example channel 2 reads playback_ch2.h264.
    if (!recwriter::ReadBytes("playback_ch" + std::to_string(channel) + ".h264", &stream))
        return std::wstring();
    std::vector<recwriter::H264Frame> frames = recwriter::SplitAnnexB(stream);
    recwriter::DemoRecording r;
    r.channel = channel;
    r.startHms = startHms;
    r.day = day;
    r.seconds = seconds;
    r.infoBlock = std::move(infoBlock);
    // The recording needs seconds times r.fps pictures; a stream with fewer fails rather than
    // giving a shorter recording.
    const size_t count = size_t(seconds) * size_t(r.fps);
    if (frames.size() < count)
        return std::wstring();
    // Extra frames are dropped, so the recording is exactly `seconds` long.
    frames.resize(count);
    const std::string name =
        recwriter::RecordFileName(channel, startHms, recwriter::AddSecondsHms(startHms, seconds));
    // Each byte of the narrow name is widened as it is.
    const std::wstring path = folder + L"\\" + std::wstring(name.begin(), name.end());
    // By its wide name: the folder may be one the code page cannot spell.
    const std::vector<uint8_t> bytes = recwriter::BuildDemoRecording(r, frames);
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::wstring();
    DWORD written = 0;
    // A short write counts as failure, just as a failed write does.
    const bool ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    ::CloseHandle(file);
    return ok ? path : std::wstring();
}

}  // namespace fixture
