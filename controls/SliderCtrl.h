// CSliderCtrl: a trackbar that tells its owner of its own notifications
// through callbacks. The parent hands a child's WM_HSCROLL / WM_VSCROLL and
// WM_NOTIFY to the child's object first (Wnd.h's reflection); this one
// answers them with its callbacks, so the parent needs no handler that
// tells its sliders apart by their window handles.
//
// A callback that is not set leaves the message to the parent as before.
#pragma once

#include "Wnd.h"

#include <windows.h>
#include <commctrl.h>

#include <functional>

class CSliderCtrl : public CWnd {
    DECLARE_MESSAGE_TABLE()

public:
    // Every move of the thumb, by mouse, wheel or keys (each WM_HSCROLL or
    // WM_VSCROLL the trackbar sends).
    std::function<void()> onMoved;
    // The mouse let go of the slider (NM_RELEASEDCAPTURE).
    std::function<void()> onReleased;

private:
    void OnReflectedScroll(Message& m);
    void OnReflectedRelease(Message& m);
};
