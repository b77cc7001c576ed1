/*
 * Turns the engine's reports into posted messages to the panel's window. Each report is stamped
 * with the group number the sink held when the engine reported.
 */
#include "playback/EngineCallbacks.h"

#include "PrivateMessages.h"

#include <cstring>
#include <new>

std::unique_ptr<InfoFrame> CopyInfoFrame(const uint8_t* data, uint32_t length)
{
    // With nothrow, a failed allocation on an engine thread drops the report rather than throwing.
    std::unique_ptr<InfoFrame> copy(new (std::nothrow) InfoFrame);
    if (!copy)
        return nullptr;
    std::memset(copy.get(), 0, sizeof(InfoFrame));
    // With a length of 20, bytes 0–19 are copied and the rest stay zero.
    if (data)
        std::memcpy(copy.get(), data, length < sizeof(InfoFrame) ? length : sizeof(InfoFrame));
    return copy;
}

void CALLBACK InfoFrameCallback(const uint8_t* data, uint32_t length, uint32_t, uint32_t, void* user)
{
    auto* sink = static_cast<ReportSink*>(user);
    if (!sink)
        return;
    std::unique_ptr<InfoReport> report(new (std::nothrow) InfoReport);
    std::unique_ptr<InfoFrame> copy = CopyInfoFrame(data, length);
    if (!report || !copy)
        return;
    report->frame = *copy;
    // The length is kept as the engine gave it, even beyond the copied size.
    report->length = length;
    report->group = sink->Current();
    sink->frames.Put(sink->window, WM_INFO_FRAME, 0, std::move(report));
}

void CALLBACK EndCallback(int channel, void* user)
{
    const auto* sink = static_cast<const ReportSink*>(user);
    if (sink)
        ::PostMessageW(sink->window, WM_CHANNEL_END, static_cast<WPARAM>(channel), static_cast<LPARAM>(sink->Current()));
}
