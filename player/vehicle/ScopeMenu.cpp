/*
 * Runs the legend bar under the charts, where two image buttons switch between the speed chart and
 * the acceleration chart. The flag speedShown drives everything: each switch handler flips it,
 * reloads the button images for it, calls the owner's callback and swaps which legends are
 * visible. Resizing places the three axis legends, then LayoutButtons places the speed legend and
 * both buttons. OnCtlColor paints each legend in its own colour over the bar's brush.
 */
#include "vehicle/ScopeMenu.h"

#include "AppSettings.h"
#include "LanguageHolder.h"
#include "vehicle/SidePanelLayout.h"
#include "TextExtent.h"
#include "StringIds.h"

namespace {

// The order matches buttons[]: index 0 is speed, 1 is acceleration, and 2 to 4 are spares that
// stay hidden.
const int kButtonIds[5] = {IDC_LEGEND_SPEED_BUTTON, IDC_LEGEND_ACCEL_BUTTON, IDC_LEGEND_SPARE1, IDC_LEGEND_SPARE2,
                           IDC_LEGEND_SPARE3};
// The X, Y, Z order also indexes LegendBarLayout::axisLegends.
const int kAxisLegends[3] = {IDC_LEGEND_X, IDC_LEGEND_Y, IDC_LEGEND_Z};

HBITMAP LoadButtonBitmap(int id)
{
    return static_cast<HBITMAP>(::LoadImageW(CDialog::ResourceModule(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0,
                                             LR_LOADMAP3DCOLORS));
}

// A control the dialog lacks is skipped, so a missing id moves nothing.
void Place(HWND dialog, int id, const PanelRect& r)
{
    if (HWND w = ::GetDlgItem(dialog, id))
        ::MoveWindow(w, r.x, r.y, r.w, r.h, TRUE);
}

}  // namespace

BEGIN_MESSAGE_TABLE(CScopeMenu, CDialog)
    OnMessage<&CScopeMenu::OnSize>(WM_SIZE),
    OnMessages<&CScopeMenu::OnCtlColor>(WM_CTLCOLORMSGBOX, WM_CTLCOLORSTATIC),
    OnCommand<&CScopeMenu::OnShowSpeed>(IDC_LEGEND_SPEED_BUTTON, BN_CLICKED),
    OnCommand<&CScopeMenu::OnShowAcceleration>(IDC_LEGEND_ACCEL_BUTTON, BN_CLICKED),
END_MESSAGE_TABLE()

CScopeMenu::CScopeMenu() : CDialog(IDD_SCOPE_LEGEND)
{
    // A bkColor of 1 gives a black bar; any other value gives the dark blue that the legends show
    // through.
    brush.CreateSolidBrush(g_Settings.bkColor == 1 ? RGB(0, 0, 0) : RGB(4, 33, 66));
}

CScopeMenu::~CScopeMenu()
{
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
}

BOOL CScopeMenu::OnInitDialog()
{
    CDialog::OnInitDialog();
    // These are the speed-lit and acceleration-dim images, which match speedShown's starting value
    // of 1 until LoadLanguageImages picks the language's set.
    const int images[5] = {IDB_SPEED_LIT_CN, IDB_ACCEL_DIM_CN, IDB_LEGEND_SPARE1, IDB_LEGEND_SPARE2,
                           IDB_LEGEND_SPARE3};
    for (int i = 0; i < 5; ++i) {
        buttons[i].CreateEx(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE, 0, 0, 38, 17, m_hWnd,
                            static_cast<UINT_PTR>(kButtonIds[i]));
        buttons[i].SetBitmap(LoadButtonBitmap(images[i]), RGB(0, 0, 0));
    }
    for (int i = 2; i < 5; ++i)
        buttons[i].ShowWindow(SW_HIDE);
    // The speed chart is shown first, so only the speed legend starts visible.
    for (int id : kAxisLegends)
        ::ShowWindow(GetDlgItem(id), SW_HIDE);
    return TRUE;
}

void CScopeMenu::UpdateTexts()
{
    // Before the dialog exists or a language is set, nothing is relabelled and the speed chart is
    // not told.
    if (!m_hWnd || !g_Settings.language)
        return;
    const LanguageHolder& l = *g_Settings.language;
    ::SetDlgItemTextW(m_hWnd, IDC_LEGEND_SPEED, l.Text(IDS_PLAYBACK_SPEED).c_str());
    ::SetDlgItemTextW(m_hWnd, IDC_LEGEND_X, l.Text(IDS_ACCE_X).c_str());
    ::SetDlgItemTextW(m_hWnd, IDC_LEGEND_Y, l.Text(IDS_ACCE_Y).c_str());
    ::SetDlgItemTextW(m_hWnd, IDC_LEGEND_Z, l.Text(IDS_ACCE_Z).c_str());
    // The speed legend names the unit: the speed chart follows it.
    if (callbacks.speedUnitChanged)
        callbacks.speedUnitChanged();
}

void CScopeMenu::SetButtonImages(int a, int b, int c, int d)
{
    // Before OnInitDialog has created the buttons there is nothing to set.
    if (!buttons[0].m_hWnd)
        return;
    buttons[0].SetBitmap(LoadButtonBitmap(speedShown ? a : b), RGB(0, 0, 0));
    buttons[1].SetBitmap(LoadButtonBitmap(speedShown ? c : d), RGB(0, 0, 0));
    buttons[0].Invalidate();
    buttons[1].Invalidate();
}

void CScopeMenu::LoadLanguageImages()
{
    const LegendImages i = LegendImagesFor(g_Settings.languageCode);
    SetButtonImages(i.speedLit, i.speedDim, i.accelDim, i.accelLit);
}

void CScopeMenu::LayoutButtons()
{
    if (!m_hWnd || !buttons[1].m_hWnd)
        return;
    // The speed text width passes through, and the layout gives the speed legend at least 115
    // pixels.
    const LegendBarLayout g = ComputeLegendBarLayout(GetClientRect(), g_Settings.languageCode,
                                                     OwnTextWidth(GetDlgItem(IDC_LEGEND_SPEED)));
    // The speed legend's width follows its text in the language.
    Place(m_hWnd, IDC_LEGEND_SPEED, g.speedLegend);
    Place(m_hWnd, IDC_LEGEND_SPEED_BUTTON, g.speedButton);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    Place(m_hWnd, IDC_LEGEND_ACCEL_BUTTON, g.accelButton);
}

void CScopeMenu::OnSize(Message& m)
{
    // Default handling runs first, and its result is kept.
    m.result = DefWindowProc(m.id, m.wParam, m.lParam);
    // WM_SIZE can arrive before the dialog's controls exist.
    if (!GetDlgItem(IDC_LEGEND_SPEED))
        return;
    // This layout gets no text width and is used only for the axis legends; LayoutButtons computes
    // its own with the width.
    const LegendBarLayout g = ComputeLegendBarLayout(GetClientRect(), g_Settings.languageCode);
    for (int i = 0; i < 3; ++i)
        Place(m_hWnd, kAxisLegends[i], g.axisLegends[i]);
    LayoutButtons();
}

void CScopeMenu::OnShowSpeed()
{
    // A click on the chart already shown reloads nothing and calls no callback.
    if (speedShown)
        return;
    // This must be set before LoadLanguageImages, because SetButtonImages picks lit or dim from
    // it.
    speedShown = 1;
    LoadLanguageImages();
    if (callbacks.showSpeedChart)
        callbacks.showSpeedChart();
    ::ShowWindow(GetDlgItem(IDC_LEGEND_SPEED), SW_SHOW);
    for (int id : kAxisLegends)
        ::ShowWindow(GetDlgItem(id), SW_HIDE);
}

void CScopeMenu::OnShowAcceleration()
{
    if (!speedShown)
        return;
    // For example, clearing the flag gives button 0 speedDim and button 1 accelLit.
    speedShown = 0;
    LoadLanguageImages();
    if (callbacks.showAccelerationChart)
        callbacks.showAccelerationChart();
    ::ShowWindow(GetDlgItem(IDC_LEGEND_SPEED), SW_HIDE);
    for (int id : kAxisLegends)
        ::ShowWindow(GetDlgItem(id), SW_SHOW);
}

void CScopeMenu::OnCtlColor(Message& m)
{
    // Whatever the default returned is replaced below by the bar's brush.
    m.result = DefWindowProc(m.id, m.wParam, m.lParam);
    HDC dc = reinterpret_cast<HDC>(m.wParam);
    switch (::GetDlgCtrlID(reinterpret_cast<HWND>(m.lParam))) {
    case IDC_LEGEND_SPEED:
        ::SetTextColor(dc, RGB(255, 255, 255));
        ::SetBkMode(dc, TRANSPARENT);
        break;
    case IDC_LEGEND_X:
        ::SetTextColor(dc, RGB(0, 255, 0));
        ::SetBkMode(dc, TRANSPARENT);
        break;
    case IDC_LEGEND_Y:
        ::SetTextColor(dc, RGB(255, 0, 0));
        ::SetBkMode(dc, TRANSPARENT);
        break;
    case IDC_LEGEND_Z:
        ::SetTextColor(dc, RGB(255, 255, 0));
        ::SetBkMode(dc, TRANSPARENT);
        break;
    case IDC_LEGEND_SPEED_BUTTON:
        ::SetBkMode(dc, TRANSPARENT);
        break;
    default:
        break;
    }
    // Every control that asks, including those the switch leaves alone, is painted with the bar's
    // background brush.
    m.result = reinterpret_cast<LRESULT>(static_cast<HBRUSH>(brush));
}

// Other keys return FALSE and go on to the host as usual.
BOOL CScopeMenu::PreTranslateMessage(MSG* msg)
{
    // Escape on the bar closes nothing.
    return msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE;
}
