// The sliders' notifications as callbacks: a real trackbar moved by keys
// or let go by the real mouse tells its own object, once, and the parent
// hears nothing of it; without a callback the parent hears it as before.
// The position slider's steps come in their turn among queued messages.
#include "ProSliderCtrl.h"
#include "SliderCtrl.h"

#include "WindowTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const UINT kQueued = WM_APP + 1;

// A panel holding a slider: counts the slider's messages that reach it and
// logs, in order, what the test queued and the steps it was told of.
class Panel : public CWnd {
    DECLARE_MESSAGE_TABLE()

public:
    int scrolls = 0;
    int released = 0;
    std::vector<std::string> log;

private:
    void OnHScroll() { ++scrolls; }
    void OnNotify(Message& m)
    {
        if (m.Notify()->code == static_cast<UINT>(NM_RELEASEDCAPTURE))
            ++released;
        m.handled = false;
    }
    void OnQueued() { log.push_back("queued"); }
};

BEGIN_MESSAGE_TABLE(Panel, CWnd)
    OnMessage<&Panel::OnHScroll>(WM_HSCROLL),
    OnMessage<&Panel::OnNotify>(WM_NOTIFY),
    OnMessage<&Panel::OnQueued>(kQueued),
END_MESSAGE_TABLE()

// A shown panel at the top of the screen with a 300-pixel trackbar of
// range 0..1000 bound to slider.
void MakePanel(Panel& panel, CSliderCtrl& slider)
{
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
    panel.CreateEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, nullptr, L"panel", WS_POPUP, 60, 80, 340, 60, nullptr, 0);
    ::ShowWindow(panel.m_hWnd, SW_SHOWNOACTIVATE);
    HWND tb = ::CreateWindowExW(0, TRACKBAR_CLASSW, L"", WS_CHILD | WS_VISIBLE | TBS_HORZ | TBS_NOTICKS, 10, 20, 300,
                                20, panel.m_hWnd, reinterpret_cast<HMENU>(235), ::GetModuleHandleW(nullptr), nullptr);
    slider.SubclassWindow(tb);
    slider.SendMessage(TBM_SETRANGEMIN, FALSE, 0);
    slider.SendMessage(TBM_SETRANGEMAX, TRUE, 1000);
    slider.SendMessage(TBM_SETPOS, TRUE, 500);
    wintest::Pump(50);
}

void ClickSlider(HWND slider)
{
    wintest::MouseToClient(slider, POINT{225, 10});
    wintest::MouseButton(true, 20);
    wintest::MouseButton(false, 40);
}

}  // namespace

TEST(SliderCallbacks, EachNotificationReachesItsCallbackOnceOrElseTheParent)
{
    struct Case {
        const char* what;
        bool pro;        // the position slider's class, else the plain one
        bool callbacks;  // the owner set onMoved and onReleased
    } cases[] = {
        {"plain slider with callbacks", false, true},
        {"plain slider without", false, false},
        {"position slider with callbacks", true, true},
        {"position slider without", true, false},
    };
    for (const Case& c : cases) {
        Panel panel;
        CSliderCtrl plain;
        CProSliderCtrl pro;
        CSliderCtrl& slider = c.pro ? static_cast<CSliderCtrl&>(pro) : plain;
        MakePanel(panel, slider);
        int moved = 0, released = 0;
        if (c.callbacks) {
            slider.onMoved = [&] { ++moved; };
            slider.onReleased = [&] { ++released; };
        }

        // A key moves it: one scroll notification.
        slider.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        EXPECT_EQ(slider.SendMessage(TBM_GETPOS), 501) << c.what;
        EXPECT_EQ(moved, c.callbacks ? 1 : 0) << c.what;
        EXPECT_EQ(panel.scrolls, c.callbacks ? 0 : 1) << c.what;

        // The real mouse lets go of it: one release.
        const int scrollsBefore = panel.scrolls, movedBefore = moved;
        ClickSlider(slider.m_hWnd);
        EXPECT_TRUE(wintest::PumpUntil([&] { return released + panel.released > 0; }, 2000)) << c.what;
        wintest::Pump(50);
        EXPECT_EQ(released, c.callbacks ? 1 : 0) << c.what;
        EXPECT_EQ(panel.released, c.callbacks ? 0 : 1) << c.what;
        // The click's own scrolling went the same way.
        if (c.callbacks) {
            EXPECT_GT(moved, movedBefore) << c.what;
            EXPECT_EQ(panel.scrolls, scrollsBefore) << c.what;
        } else {
            EXPECT_GT(panel.scrolls, scrollsBefore) << c.what;
        }

        ::ReleaseCapture();
        slider.DestroyWindow();
        panel.DestroyWindow();
        wintest::Pump(0);
    }
}

TEST(SliderCallbacks, APositionStepComesAfterWhatWasQueuedBeforeIt)
{
    Panel panel;
    CProSliderCtrl slider;
    MakePanel(panel, slider);
    slider.onStep = [&] { panel.log.push_back("step"); };
    slider.dragging = 1;
    ::PostMessageW(panel.m_hWnd, kQueued, 0, 0);
    slider.SendMessage(WM_TIMER, CProSliderCtrl::kStepTimer);
    // Not told at the tick itself: the step waits its turn.
    EXPECT_TRUE(panel.log.empty());
    ASSERT_TRUE(wintest::PumpUntil([&] { return panel.log.size() == 2; }, 2000));
    EXPECT_EQ(panel.log, (std::vector<std::string>{"queued", "step"}));
    // Not held: no step.
    slider.dragging = 0;
    slider.SendMessage(WM_TIMER, CProSliderCtrl::kStepTimer);
    wintest::Pump(100);
    EXPECT_EQ(panel.log.size(), 2u);
    slider.DestroyWindow();
    panel.DestroyWindow();
}
