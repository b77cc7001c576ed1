/*
 * Exercises NewestBlock<Sample> against a real hidden popup window. It counts notices by pulling
 * them off the window's queue with PeekMessage instead of dispatching them. Sample's live counter
 * is checked in TearDown after the slot is cleared, so a block leaked or freed twice shows there.
 * The fixture's Put and Take stand for a worker and the window, and Take returns -1 when the slot
 * hands back nothing. The last test runs three worker threads against a loop that plays a slow
 * window for half a second.
 */
#include "NewestBlock.h"
#include "WindowTest.h"
#include "Wnd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

const UINT kNewest = WM_APP + 30;

// Counts its live instances, so that a leak or a double free shows.
struct Sample {
    static std::atomic<int> live;
    int value;
    explicit Sample(int v) : value(v) { ++live; }
    ~Sample() { --live; }
};
std::atomic<int> Sample::live{0};

int QueuedNotices(HWND window)
{
    int n = 0;
    MSG msg;
    // Removes each matching notice, so a second call right after returns 0; the tests use it both
    // to count the notices and to empty the queue.
    while (PeekMessageW(&msg, window, kNewest, kNewest, PM_REMOVE))
        ++n;
    return n;
}

class NewestBlockTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, nullptr, 0)); }
    void TearDown() override
    {
        window.DestroyWindow();
        slot.Clear();
        EXPECT_EQ(Sample::live.load(), 0) << "a block freed twice or never";
    }
    void Put(int v) { slot.Put(window.m_hWnd, kNewest, 0, std::make_unique<Sample>(v)); }
    int Take()
    {
        std::unique_ptr<Sample> s = slot.Take();
        return s ? s->value : -1;
    }
    CWnd window;
    NewestBlock<Sample> slot;
};

}  // namespace

TEST_F(NewestBlockTest, TheNewestReplacesTheOneNotTakenWithOneMessage)
{
    Put(1);
    Put(2);
    Put(3);
    // Blocks 1 and 2 were freed as 2 and 3 replaced them. Only one notice went out, because only
    // the first Put found the slot Idle.
    EXPECT_EQ(Sample::live.load(), 1);
    EXPECT_EQ(QueuedNotices(window.m_hWnd), 1);
    EXPECT_EQ(Take(), 3);
    EXPECT_FALSE(slot.Release());
    // Free again: the next one is told of.
    Put(4);
    EXPECT_EQ(QueuedNotices(window.m_hWnd), 1);
    EXPECT_EQ(Take(), 4);
    EXPECT_FALSE(slot.Release());
    // A notice that finds nothing (cleared meanwhile) does no harm.
    EXPECT_EQ(Take(), -1);
    EXPECT_FALSE(slot.Release());
}

TEST_F(NewestBlockTest, WhatComesWhileTheWindowIsBusyWaitsUntoldForIt)
{
    Put(1);
    ASSERT_EQ(QueuedNotices(window.m_hWnd), 1);
    EXPECT_EQ(Take(), 1);
    Put(2);
    Put(3);
    EXPECT_EQ(QueuedNotices(window.m_hWnd), 0) << "no message while the window is busy";
    EXPECT_TRUE(slot.Release()) << "a newer one waits";
    Put(4);
    EXPECT_EQ(QueuedNotices(window.m_hWnd), 0) << "the window collects it without one";
    EXPECT_EQ(Sample::live.load(), 1);
    EXPECT_EQ(Take(), 4);
    EXPECT_FALSE(slot.Release());
    Put(5);
    EXPECT_EQ(QueuedNotices(window.m_hWnd), 1);
}

TEST_F(NewestBlockTest, ClearFreesWhatWaitsAndTellsTheNextAfresh)
{
    Put(1);
    EXPECT_EQ(QueuedNotices(window.m_hWnd), 1);  // the message was taken off the queue
    slot.Clear();
    EXPECT_EQ(Sample::live.load(), 0);
    Put(2);
    EXPECT_EQ(QueuedNotices(window.m_hWnd), 1) << "a lost message would leave the slot told forever";
    {
        NewestBlock<Sample> other;
        other.Put(window.m_hWnd, kNewest, 0, std::make_unique<Sample>(7));
        EXPECT_EQ(Sample::live.load(), 2);
    }
    EXPECT_EQ(Sample::live.load(), 1) << "the slot frees what it holds";
    QueuedNotices(window.m_hWnd);
}

TEST_F(NewestBlockTest, ABlockNoWindowCanBeToldOfIsFreed)
{
    slot.Put(nullptr, kNewest, 0, std::make_unique<Sample>(1));
    EXPECT_EQ(Sample::live.load(), 0);
    HWND gone = window.m_hWnd;
    window.DestroyWindow();
    // PostMessage fails for a destroyed handle, so the block is freed inside Put and the slot
    // stays Idle for the next window.
    slot.Put(gone, kNewest, 0, std::make_unique<Sample>(2));
    EXPECT_EQ(Sample::live.load(), 0);
    EXPECT_FALSE(slot.Waiting());
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, nullptr, 0));
    Put(3);
    EXPECT_EQ(QueuedNotices(window.m_hWnd), 1);
}

// Workers put much faster than a slow window takes: the window's queue never
// holds more than one message about them, and every block is freed once.
TEST_F(NewestBlockTest, ManyWorkersAndASlowWindow)
{
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < 3; ++t)
        workers.emplace_back([&] {
            while (!stop) {
                Put(++next);
                Sleep(1);  // a thousand a second or so each
            }
        });
    int taken = 0, most = 0;
    bool collect = false;  // a block came while the window was busy
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 500) {
        MSG msg;
        int notices = 0;
        while (PeekMessageW(&msg, window.m_hWnd, kNewest, kNewest, PM_REMOVE))
            ++notices;
        most = notices > most ? notices : most;
        // With no notice and no collect pending, the loop spins without taking anything, as a
        // window would with nothing to do.
        if (notices == 0 && !collect)
            continue;
        EXPECT_FALSE(collect && notices > 0) << "a message about a block the window collects itself";
        if (Take() >= 0) {
            ++taken;
            Sleep(5);  // a slow window
        }
        // Release's result stands in for the collect timer: true makes the next pass Take without
        // waiting for a notice.
        collect = slot.Release();
    }
    stop = true;
    for (auto& w : workers)
        w.join();
    EXPECT_GT(taken, 10);
    EXPECT_EQ(most, 1);
    EXPECT_LE(Sample::live.load(), 1);
    QueuedNotices(window.m_hWnd);
    slot.Clear();
}
