/*
 * The pane's window: it draws the selection frame, red when selected and blue when not, and keeps
 * the channel's video window inset inside that frame. Clicks go to the parent as WM_VIDEO_CLICKED
 * or WM_VIDEO_DBLCLICKED, with the pane index in wParam. A right click opens a one-item menu whose
 * command comes back here as ID_CUT_TO_AVI. That command asks the callbacks for the source and
 * then for the export.
 */
#include "playback/DlgVideo.h"

#include "AppSettings.h"
#include "playback/AviSource.h"
#include "DataExchange.h"
#include "LanguageHolder.h"
#include "PrivateMessages.h"
#include "StringIds.h"

extern HWND g_hMainWnd;

namespace {
const COLORREF kSelectedFrame = RGB(255, 0, 0);
const COLORREF kPaneBlue = RGB(0, 0, 255);
}

BEGIN_MESSAGE_TABLE(CDlgVideo, CDialog)
    OnMessage<&CDlgVideo::OnPaint>(WM_PAINT),
    OnMessage<&CDlgVideo::OnSize>(WM_SIZE),
    OnMessage<&CDlgVideo::OnLButtonDown>(WM_LBUTTONDOWN),
    OnMessage<&CDlgVideo::OnLButtonDblClk>(WM_LBUTTONDBLCLK),
    OnMessage<&CDlgVideo::OnRButtonDown>(WM_RBUTTONDOWN),
    OnMessages<&CDlgVideo::OnCtlColor>(WM_CTLCOLORMSGBOX, WM_CTLCOLORSTATIC),
    OnCommand<&CDlgVideo::OnCutToAvi>(ID_CUT_TO_AVI, 0),
END_MESSAGE_TABLE()

CDlgVideo::CDlgVideo() : CDialog(IDD_VIDEO)
{
    // Handed back for the static and message-box colour messages, so the pane's text sits on the
    // same blue as an unselected frame.
    m_brush.CreateSolidBrush(kPaneBlue);
}

void CDlgVideo::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_VIDEO_WINDOW, videoWindow);
}

BOOL CDlgVideo::OnInitDialog()
{
    CDialog::OnInitDialog();
    flag.Create(this);
    flag.ShowWindow(SW_HIDE);
    return TRUE;
}

void CDlgVideo::SetSelected(int value)
{
    selected = value;
    DrawFrame();
}

void CDlgVideo::DrawFrame()
{
    // SetSelected may run before the window exists; the frame then waits for the first WM_PAINT.
    if (!m_hWnd)
        return;
    {
        CClientDC dc(this);
        RECT rc = GetClientRect();
        CBrush frame;
        frame.CreateSolidBrush(selected ? kSelectedFrame : kPaneBlue);
        ::FrameRect(dc, &rc, frame);
    }
    // Posted rather than sent, so the main window repaints its caption after this handler returns.
    if (g_hMainWnd)
        ::PostMessageW(g_hMainWnd, WM_REPAINT_CAPTION, 0, 0);
}

void CDlgVideo::OnPaint()
{
    {
        // The paint DC ends in its own scope, so the frame is drawn with a client DC only after
        // BeginPaint/EndPaint have validated the region.
        CPaintDC dc(this);
    }
    DrawFrame();
}

void CDlgVideo::OnSize(Message& m)
{
    m.result = DefWindowProc(m.id, m.wParam, m.lParam);
    if (videoWindow.m_hWnd) {
        RECT rc = GetClientRect();
        // A 2-pixel inset on every side keeps the frame uncovered: a 200×100 client puts the video
        // window at (2,2), sized 196×96.
        videoWindow.MoveWindow(rc.left + 2, rc.top + 2, rc.right - rc.left - 4, rc.bottom - rc.top - 4);
    }
}

void CDlgVideo::OnLButtonDown(Message& m)
{
    // paneIndex stays -1 until the page sets it, and no click is reported before then.
    if (HWND parent = GetParent(); parent && paneIndex >= 0)
        ::SendMessageW(parent, WM_VIDEO_CLICKED, static_cast<WPARAM>(paneIndex), 0);
    // The click still goes on to the default handling.
    m.handled = false;
}

void CDlgVideo::OnLButtonDblClk(Message& m)
{
    if (HWND parent = GetParent(); parent && paneIndex >= 0)
        ::SendMessageW(parent, WM_VIDEO_DBLCLICKED, static_cast<WPARAM>(paneIndex), 0);
    m.handled = false;
}

void CDlgVideo::OnRButtonDown(Message& m)
{
    // A pane without an index gets neither the menu nor the default handling.
    if (paneIndex < 0)
        return;  // not even the default handling
    HMENU menu = ::CreatePopupMenu();
    if (menu) {
        CString text;
        // With no language loaded, the item's text stays empty.
        if (g_Settings.language)
            g_Settings.language->LoadString(text, IDS_CUT_TO_AVI);
        ::AppendMenuW(menu, MF_STRING, ID_CUT_TO_AVI, text.c_str());
        POINT at;
        ::GetCursorPos(&at);
        ::TrackPopupMenu(menu, 0, at.x, at.y, 0, m_hWnd, nullptr);
    }
    m.result = DefWindowProc(m.id, m.wParam, m.lParam);
    if (menu)
        ::DestroyMenu(menu);
}

void CDlgVideo::OnCtlColor(Message& m)
{
    // The default result is thrown away, and the blue brush paints the control's background.
    DefWindowProc(m.id, m.wParam, m.lParam);
    m.result = reinterpret_cast<LRESULT>(static_cast<HBRUSH>(m_brush));
}

bool CDlgVideo::CutSource(AviSource& out) const
{
    // Both the callback and a pane index are needed; otherwise nothing is cut.
    if (!callbacks.cutSource || paneIndex < 0)
        return false;
    return callbacks.cutSource(paneIndex, out);
}

void CDlgVideo::OnCutToAvi(Message& m)
{
    m.handled = false;  // every command goes on to the default handling too
    AviSource source;
    if (!CutSource(source) || !callbacks.exportAvi)
        return;
    // The file's path is its folder and name joined, with no separator added here; the times are
    // read from parseName.
    callbacks.exportAvi(this, source.folder + source.name, source.parseName);
}
