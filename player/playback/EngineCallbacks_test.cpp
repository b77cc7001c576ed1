/*
 * Drives the two callbacks by hand against a real window. The checks cover the truncated copy, the
 * group stamp, the one message per waiting frame, and the end report's wParam and lParam.
 */
#include "playback/EngineCallbacks.h"

#include "PrivateMessages.h"
#include "Wnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(EngineCallbacks, TheInformationCopyTakesAtMostTheBlocksLength)
{
    std::vector<uint8_t> data(100);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i + 1);
    // The lengths straddle the 48-byte frame. No byte holds zero (byte i holds i + 1), so a zero
    // shows a byte that was not copied.
    for (uint32_t length : {0u, 1u, 10u, 47u, 48u, 49u, 100u}) {
        std::unique_ptr<InfoFrame> copy = CopyInfoFrame(data.data(), length);
        ASSERT_TRUE(copy);
        const auto* bytes = reinterpret_cast<const uint8_t*>(copy.get());
        for (uint32_t i = 0; i < sizeof(InfoFrame); ++i)
            EXPECT_EQ(bytes[i], i < length ? data[i] : 0) << "length " << length << ", byte " << i;
    }
    // Null data with a nonzero length gives an all-zero frame.
    std::unique_ptr<InfoFrame> none = CopyInfoFrame(nullptr, 48);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->speedKmh, 0);
}

TEST(EngineCallbacks, ReportsAreHandedToThePanelsWindow)
{
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, nullptr, 0));
    ReportSink sink;
    sink.window = window.m_hWnd;
    // The sink's number becomes 1 before either report is made.
    sink.Next();
    std::vector<uint8_t> data(48, 7);
    InfoFrameCallback(data.data(), 48, 0, 0, &sink);
    EndCallback(2, &sink);
    sink.Next();  // a later group: the reports keep the number they were made with

    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, window.m_hWnd, WM_INFO_FRAME, WM_INFO_FRAME, PM_REMOVE));
    std::unique_ptr<InfoReport> frame = sink.frames.Take();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->frame.year, 7);
    EXPECT_EQ(frame->group, 1u);
    EXPECT_EQ(frame->length, 48u);
    EXPECT_FALSE(sink.frames.Release());
    // Frames that come before the window took the last: the newest waits,
    // with one message. A short block says how short it is.
    data[0] = 8;
    InfoFrameCallback(data.data(), 48, 0, 0, &sink);
    // The second frame replaces the first before the window takes it. Its 20-byte length and group
    // 2 show which one is waiting.
    InfoFrameCallback(data.data(), 20, 0, 0, &sink);
    ASSERT_TRUE(PeekMessageW(&msg, window.m_hWnd, WM_INFO_FRAME, WM_INFO_FRAME, PM_REMOVE));
    // Two frames produced only one message.
    EXPECT_FALSE(PeekMessageW(&msg, window.m_hWnd, WM_INFO_FRAME, WM_INFO_FRAME, PM_REMOVE));
    frame = sink.frames.Take();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->length, 20u);
    EXPECT_EQ(frame->frame.year, 8);
    EXPECT_EQ(frame->group, 2u);
    EXPECT_FALSE(sink.frames.Release());
    ASSERT_TRUE(PeekMessageW(&msg, window.m_hWnd, WM_CHANNEL_END, WM_CHANNEL_END, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    // The end report keeps group 1, although the sink has since moved to 2.
    EXPECT_EQ(msg.lParam, 1);

    // No window to take it: the copy is freed at once.
    window.DestroyWindow();
    InfoFrameCallback(data.data(), 48, 0, 0, &sink);
    EXPECT_FALSE(sink.frames.Waiting());
}
