/*
 * Turns the trackbar's reflected scroll and release messages into onMoved and onReleased calls;
 * any message it does not answer is marked unhandled so the parent still gets it.
 */
#include "SliderCtrl.h"

BEGIN_MESSAGE_TABLE(CSliderCtrl, CWnd)
    OnMessages<&CSliderCtrl::OnReflectedScroll>(Reflected(WM_HSCROLL), Reflected(WM_VSCROLL)),
    OnNotifyAnyControl<&CSliderCtrl::OnReflectedRelease>(NM_RELEASEDCAPTURE),
END_MESSAGE_TABLE()

void CSliderCtrl::OnReflectedScroll(Message& m)
{
    // lParam carries the sending trackbar's handle.
    if (!onMoved || reinterpret_cast<HWND>(m.lParam) != m_hWnd) {
        m.handled = false;
        return;
    }
    onMoved();
}

void CSliderCtrl::OnReflectedRelease(Message& m)
{
    // Only the reflected notification of this very trackbar.
    const NMHDR* h = m.Notify();
    if (!onReleased || m.id != Reflected(WM_NOTIFY) || !h || h->hwndFrom != m_hWnd) {
        m.handled = false;
        return;
    }
    onReleased();
}
