/*
 * Carries out the scope panel: two strip charts stacked over the whole client area, with the speed
 * chart shown and the acceleration chart hidden at start. Speed and acceleration samples arrive as
 * posted messages through g_hScopeWnd and are added to their chart. A burst of resizes restarts a
 * 50 ms timer, so ResetCharts rebuilds both charts once, after the last resize. A speed-unit
 * change is also posted, so samples already queued in the old unit reach the chart before it is
 * cleared.
 */
#include "vehicle/ScopeDlg.h"

#include "AppSettings.h"
#include "DataExchange.h"
#include "PostedBlock.h"
#include "PrivateMessages.h"

#include <memory>

// Set by the first panel to initialise, and cleared in OnDestroy only while it still names that
// panel's window.
HWND g_hScopeWnd = nullptr;

namespace {
const COLORREF kPanelColour = RGB(88, 92, 95);
// A burst of resizes sets the charts up once, this long after the last.
const UINT_PTR kResizeTimer = 1;
const UINT kResizeMs = 50;

bool SpeedInMiles()
{
    return g_Settings.languageCode == 3;
}

// 200 samples across, labelled 200 down to 0; 0 to 10 until the samples
// choose the vertical range.
void SetUpChart(Cscope& chart, const RECT& c, int slot)
{
    // The speed chart uses slot 0 and the acceleration chart slot 1, so each sets its own entries
    // of the per-slot scale arrays.
    chart.Reset(c.left - 15, c.top, c.right - 2, c.bottom - 2, slot);
    chart.xMin[slot] = 0;
    chart.xMax[slot] = 200;
    chart.xLabelTop[slot] = 200;
    chart.xLabelBottom[slot] = 0;
    chart.xLabelFactor = 1;
    chart.yMin[slot] = 0;
    chart.yMax[slot] = 10;
    chart.Redraw();
}
}  // namespace

BEGIN_MESSAGE_TABLE(CScopeDlg, CDialog)
    OnMessage<&CScopeDlg::OnSize>(WM_SIZE),
    OnMessage<&CScopeDlg::OnTimer>(WM_TIMER),
    OnMessage<&CScopeDlg::OnDestroy>(WM_DESTROY),
    OnMessages<&CScopeDlg::OnCtlColor>(WM_CTLCOLORMSGBOX, WM_CTLCOLORSTATIC),
    OnMessage<&CScopeDlg::OnSpeedSample>(WM_SCOPE_SPEED),
    OnMessage<&CScopeDlg::OnAccelerationSample>(WM_SCOPE_ACCEL),
    OnMessage<&CScopeDlg::OnSpeedUnit>(WM_SCOPE_UNIT),
    OnCommand<&CScopeDlg::ShowSpeedChart>(IDC_SHOW_SPEED_CHART, BN_CLICKED),
END_MESSAGE_TABLE()

CScopeDlg::CScopeDlg() : CDialog(IDD_SCOPE)
{
    brush.CreateSolidBrush(kPanelColour);
}

CScopeDlg::~CScopeDlg()
{
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
}

void CScopeDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_SPEED_CHART, speedChart);
    DDX_Control(dx, IDC_ACCEL_CHART, accelChart);
    DDX_Control(dx, IDC_BRAKE_LABEL, brakeLabel);
}

BOOL CScopeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    accelChart.ShowWindow(SW_HIDE);
    // A second panel leaves the handle alone, so samples keep going to the first one.
    if (!g_hScopeWnd)
        g_hScopeWnd = m_hWnd;
    ResetCharts();
    brakeLabel.ShowWindow(SW_HIDE);
    LOGFONTW lf = {};
    if (HFONT f = reinterpret_cast<HFONT>(brakeLabel.SendMessage(WM_GETFONT)))
        ::GetObjectW(f, sizeof lf, &lf);
    // Matches the 60-pixel height that OnSize gives the label.
    lf.lfHeight = 60;
    lstrcpynW(lf.lfFaceName, L"隶书", LF_FACESIZE);
    // The label's font changes only when the font was created; if creation fails, it keeps its
    // own.
    if (m_brakeFont.Attach(::CreateFontIndirectW(&lf)))
        brakeLabel.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_brakeFont)), FALSE);
    return TRUE;
}

void CScopeDlg::ResetCharts()
{
    if (!m_hWnd)
        return;
    const RECT c = GetClientRect();
    // The charts cover the panel; each draws within its own rectangle.
    for (Cscope* chart : {&speedChart, &accelChart})
        if (chart->m_hWnd)
            chart->MoveWindow(0, 0, c.right, c.bottom, false);
    SetUpChart(speedChart, c, 0);
    SetUpChart(accelChart, c, 1);
    speedInMiles = SpeedInMiles();
}

void CScopeDlg::FollowSpeedUnit()
{
    // Behind the samples already posted: they are of the unit the chart
    // holds.
    if (m_hWnd)
        PostMessage(WM_SCOPE_UNIT, SpeedInMiles() ? 1 : 0, 0);
}

LRESULT CScopeDlg::OnSpeedUnit(WPARAM wParam, LPARAM)
{
    const bool miles = wParam != 0;
    // A message naming the unit the chart already holds changes nothing, and its samples stay.
    if (miles == speedInMiles)
        return 0;
    // One unit on the axis: the samples of the other go.
    const RECT c = GetClientRect();
    SetUpChart(speedChart, c, 0);
    speedInMiles = miles;
    return 0;
}

void CScopeDlg::ShowSpeedChart()
{
    brakeLabel.ShowWindow(SW_HIDE);
    accelChart.ShowWindow(SW_HIDE);
    speedChart.ShowWindow(SW_SHOW);
}

void CScopeDlg::ShowAccelerationChart()
{
    brakeLabel.ShowWindow(SW_HIDE);
    speedChart.ShowWindow(SW_HIDE);
    accelChart.ShowWindow(SW_SHOW);
}

void CScopeDlg::OnSize(Message& m)
{
    m.result = DefWindowProc(m.id, m.wParam, m.lParam);
    // A WM_SIZE that comes before the controls are attached does nothing more.
    if (!brakeLabel.m_hWnd)
        return;
    const RECT c = GetClientRect();
    // Centres the 120 x 60 label: in a 400 x 200 client area its corner lands at (140, 70).
    brakeLabel.MoveWindow(c.right / 2 - 60, c.bottom / 2 - 30, 120, 60);
    // SetTimer with the same id replaces the pending timer, so only the last resize of a burst
    // reaches OnTimer.
    SetTimer(kResizeTimer, kResizeMs);
}

void CScopeDlg::OnDestroy(Message& m)
{
    // Samples posted from now on have nowhere to go.
    if (g_hScopeWnd == m_hWnd)
        g_hScopeWnd = nullptr;
    // Lets the default destroy handling run as well.
    m.handled = false;
}

void CScopeDlg::OnTimer(Message& m)
{
    if (m.wParam != kResizeTimer) {
        m.handled = false;
        return;
    }
    // Stopped first so that one reset happens for each burst.
    KillTimer(kResizeTimer);
    ResetCharts();
}

void CScopeDlg::OnCtlColor(Message& m)
{
    m.result = DefWindowProc(m.id, m.wParam, m.lParam);
    if (reinterpret_cast<HWND>(m.lParam) == brakeLabel.m_hWnd) {
        HDC dc = reinterpret_cast<HDC>(m.wParam);
        ::SetBkColor(dc, kPanelColour);
        ::SetTextColor(dc, RGB(255, 0, 0));
    }
    // Overrides the default result, so every static control and message box is painted on the
    // panel's brush.
    m.result = reinterpret_cast<LRESULT>(static_cast<HBRUSH>(brush));
}

LRESULT CScopeDlg::OnSpeedSample(WPARAM wParam, LPARAM)
{
    speedChart.AddSample(static_cast<double>(wParam));
    return 0;
}

void CScopeDlg::OnAccelerationSample(Message& m)
{
    m.result = 0;
    // The block is owned here and freed when s goes; an empty take adds no sample.
    std::unique_ptr<AccelerationSample> s = TakeBlock<AccelerationSample>(m);
    if (s)
        accelChart.AddTripleSample(s->x, s->y, s->z);
}
