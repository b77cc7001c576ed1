/*
 * Creates four pane windows lazily and keeps them in a static array for the life of the program,
 * runs the thread's message loop during waits, and copies the screen pixels over a window into a
 * ScreenShot. WaitPumping is the one wait loop; Pump calls it with no event.
 */
#include "TestDesktop.h"

#include "ScreenCapture.h"


namespace e2e {

HWND Pane(int k) {
    static HWND panes[4] = {};
    if (k < 0 || k > 3) return nullptr;
    if (!panes[k]) {
        // Panes sit 16 pixels apart from (40, 40); pane 3 lands at (232, 200).
        int x = 40 + (k % 2) * (kPaneWidth + 16), y = 40 + (k / 2) * (kPaneHeight + 16);
        panes[k] = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, x, y, kPaneWidth,
                                   kPaneHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        // Handles the new window's first messages before the pane is handed out.
        Pump(50);
    }
    return panes[k];
}

bool WaitPumping(HANDLE event, DWORD ms) {
    DWORD until = GetTickCount() + ms;
    for (;;) {
        DWORD now = GetTickCount();
        // The signed difference stays correct when GetTickCount wraps; at timeout the event is
        // polled once more so a late signal still counts.
        if (int32_t(until - now) <= 0) return event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
        DWORD r = event ? MsgWaitForMultipleObjects(1, &event, FALSE, until - now, QS_ALLINPUT)
                        : MsgWaitForMultipleObjects(0, nullptr, FALSE, until - now, QS_ALLINPUT);
        // Any other wake-up means input arrived, so the queue is drained and the wait resumes with
        // the remaining time.
        if (event && r == WAIT_OBJECT_0) return true;
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
}

void Pump(DWORD ms) { WaitPumping(nullptr, ms); }

int ScreenShot::WhiteIn(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint32_t p = At(x, y);
            if ((p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) > 200 && (p & 0xFF) > 200) ++n;
        }
    return n;
}

ScreenShot Grab(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    const wintest::ScreenCapture capture(r.left, r.top, r.right - r.left, r.bottom - r.top);
    ScreenShot s;
    s.width = capture.Width();
    s.height = capture.Height();
    s.pixels.resize(size_t(s.width) * size_t(s.height));
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const COLORREF c = capture.Pixel(x, y);
            // COLORREF keeps red in the low byte; this repacks it as 0x00RRGGBB.
            s.pixels[size_t(y) * size_t(s.width) + size_t(x)] =
                uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
        }
    return s;
}

}  // namespace e2e
