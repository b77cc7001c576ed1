/*
 * Runs the search panel's window. On each resize it lays out its labels, lists, path box, date
 * picker and month buttons, and it paints the panel background and its label colours. User actions
 * become calls to the owner's callbacks, each skipped when empty. A chosen folder is shown in the
 * path box, stored as the search root and searched for the picker's day. A language choice
 * relabels the panel, re-sends WM_SIZE so the label column follows the new texts, then saves the
 * setting.
 */
#include "recordings/DlgSearchPannel.h"

#include "AppSettings.h"
#include "DataExchange.h"
#include "recordings/FolderChooser.h"
#include "LanguageHolder.h"
#include "PrivateMessages.h"
#include "recordings/SearchPanelLayout.h"
#include "TextExtent.h"
#include "StringIds.h"

#include <commctrl.h>
#include <shlobj.h>

namespace {

const COLORREF kPanelColour = RGB(88, 92, 95);
// Timer id and period of the guard that lets one guarded date search through every ten seconds.
const UINT_PTR kGuardTimer = 1;
const UINT kGuardMs = 10000;
// Bitmaps of the month buttons, for the bitmap button.
const int kPrevMonthBitmap = 694;
const int kNextMonthBitmap = 695;

// Null handles are skipped, so a control missing from the dialog template leaves the layout
// unharmed.
void Place(HWND control, const PanelRect& r)
{
    if (control)
        ::MoveWindow(control, r.x, r.y, r.w, r.h, TRUE);
}

// Rebuilds the combo from string ids in the current language, then reselects the given index so
// the user's choice survives relabelling.
void FillList(HWND list, const int* ids, int count, int selected)
{
    ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i)
        ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(CurrentText(ids[i]).c_str()));
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

}  // namespace

BEGIN_MESSAGE_TABLE(CDlgSearchPannel, CDialog)
    OnMessage<&CDlgSearchPannel::OnPaint>(WM_PAINT),
    OnMessage<&CDlgSearchPannel::OnSize>(WM_SIZE),
    OnMessages<&CDlgSearchPannel::OnCtlColor>(WM_CTLCOLORMSGBOX, WM_CTLCOLORSTATIC),
    OnMessage<&CDlgSearchPannel::OnTimer>(WM_TIMER),
    OnCommand<&CDlgSearchPannel::OnBrowseFolder>(IDC_BROWSE, BN_CLICKED),
    OnCommand<&CDlgSearchPannel::OnTypeChanged>(IDC_TYPE_LIST, CBN_SELCHANGE),
    OnCommand<&CDlgSearchPannel::OnLanguageChanged>(IDC_LANGUAGE_LIST, CBN_SELCHANGE),
    OnCommand<&CDlgSearchPannel::OnGuardedSearch>(IDC_GUARDED_SEARCH),
END_MESSAGE_TABLE()

CDlgSearchPannel::CDlgSearchPannel() : CDialog(IDD_SEARCH)
{
    m_brush.CreateSolidBrush(kPanelColour);
}

void CDlgSearchPannel::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_PATH_EDIT, storagePath);
}

BOOL CDlgSearchPannel::OnInitDialog()
{
    CDialog::OnInitDialog();
    CreateMonthButton(prevMonth, IDC_PREV_MONTH, kPrevMonthBitmap, L"前一个月");
    CreateMonthButton(nextMonth, IDC_NEXT_MONTH, kNextMonthBitmap, L"后一个月");
    // The buttons are created and then hidden; OnSize still gives them their places.
    prevMonth.ShowWindow(SW_HIDE);
    nextMonth.ShowWindow(SW_HIDE);
    // Provisional entries until the first language is applied.
    HWND languages = GetDlgItem(IDC_LANGUAGE_LIST);
    // FillList in ApplyLanguage replaces these entries, keeping their count of three and their
    // order.
    for (const wchar_t* name : {L"Chinese", L"Traditional", L"English"})
        ::SendMessageW(languages, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    return TRUE;
}

bool CDlgSearchPannel::CreateMonthButton(CMonthButton& button, int id, int /*bitmapId*/, const wchar_t* /*tip*/)
{
    return button.CreateEx(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 30, 40, m_hWnd,
                           static_cast<UINT_PTR>(id));
}

void CDlgSearchPannel::OnPaint()
{
    CPaintDC dc(this);
    dc.FillSolidRect(GetClientRect(), kPanelColour);
}

void CDlgSearchPannel::OnSize(Message& m)
{
    // Leaving the message unhandled lets the base dialog process WM_SIZE as well.
    m.handled = false;
    // WM_SIZE can arrive before OnInitDialog has created the month buttons, so layout waits until
    // both exist.
    if (!prevMonth.m_hWnd || !nextMonth.m_hWnd)
        return;
    // The lists open with room for three entries.
    HWND typeList = GetDlgItem(IDC_TYPE_LIST);
    // With wParam -1 the combo reports its selection field's height; with 0 it reports a list
    // item's height.
    const int field = static_cast<int>(::SendMessageW(typeList, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    const int item = static_cast<int>(::SendMessageW(typeList, CB_GETITEMHEIGHT, 0, 0));
    // For example, a field of 20 and items of 16 give 20 + 8 + 48 + 4 = 80 pixels, room for three
    // entries.
    const int dropHeight = field + 8 + 3 * item + 4;
    int labels = 0;
    // The widest of the three labels sets one shared column width, so the lists and the path box
    // line up.
    for (int id : {IDC_LANGUAGE_LABEL, IDC_PATH_LABEL, IDC_TYPE_LABEL}) {
        const int w = OwnTextWidth(GetDlgItem(id));
        labels = w > labels ? w : labels;
    }
    HWND browse = GetDlgItem(IDC_BROWSE);
    SearchPanelLayout l =
        ComputeSearchPanelLayout(GetClientRect().right, dropHeight, labels, OwnTextWidth(browse));
    Place(GetDlgItem(IDC_LANGUAGE_LABEL), l.languageLabel);
    Place(GetDlgItem(IDC_LANGUAGE_LIST), l.languageList);
    Place(GetDlgItem(IDC_PATH_LABEL), l.pathLabel);
    Place(GetDlgItem(IDC_PATH_EDIT), l.pathEdit);
    Place(GetDlgItem(IDC_BROWSE), l.browse);
    Place(GetDlgItem(IDC_TYPE_LABEL), l.typeLabel);
    Place(typeList, l.typeList);
    Place(GetDlgItem(IDC_SEARCH_DATE), l.datePicker);
    Place(prevMonth.m_hWnd, l.prevMonth);
    Place(nextMonth.m_hWnd, l.nextMonth);
}

void CDlgSearchPannel::OnCtlColor(Message& m)
{
    // The default result comes first, so every other control keeps its usual colours.
    m.result = DefWindowProc(m.id, m.wParam, m.lParam);
    const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(m.lParam));
    if (id != IDC_PATH_LABEL && id != IDC_TYPE_LABEL && id != IDC_LANGUAGE_LABEL)
        return;
    HDC dc = reinterpret_cast<HDC>(m.wParam);
    ::SetTextColor(dc, RGB(255, 255, 255));
    ::SetBkMode(dc, TRANSPARENT);
    // The three labels draw white text with a transparent background over the panel's brush.
    m.result = reinterpret_cast<LRESULT>(static_cast<HBRUSH>(m_brush));
}

void CDlgSearchPannel::OnBrowseFolder()
{
    std::wstring path;
    // The chooser starts from the current storage path; on cancel nothing changes.
    if (ChooseFolder(::GetAncestor(m_hWnd, GA_ROOT), CurrentText(IDS_CHOOSE_PATH).c_str(), BIF_BROWSEINCLUDEFILES, path,
                     ChooserStartFolder(storagePath)))
        SearchPath(path);
}

void CDlgSearchPannel::ShowStoragePath(const std::wstring& path)
{
    storagePath = path;
    if (m_hWnd)
        UpdateData(false);
}

void CDlgSearchPannel::SearchPath(const std::wstring& path)
{
    ShowStoragePath(path);
    // The order is: show the path, store it as the search root, tell the owner, then search the
    // picker's day.
    g_Settings.searchRoot = path;
    if (callbacks.rootChosen)
        callbacks.rootChosen();
    StartDateSearch();
}

void CDlgSearchPannel::StartDateSearch()
{
    SYSTEMTIME day = {};
    // Without a window the day stays all zero and is marked not valid.
    LRESULT got = m_hWnd ? ::SendDlgItemMessageW(m_hWnd, IDC_SEARCH_DATE, DTM_GETSYSTEMTIME, 0,
                                                 reinterpret_cast<LPARAM>(&day))
                         : GDT_ERROR;
    if (callbacks.daySearchStarts)
        callbacks.daySearchStarts();
    searchDate.year = day.wYear;
    searchDate.month = day.wMonth;
    searchDate.day = day.wDay;
    // The date fields are copied whatever the picker returned, but valid is true only for
    // GDT_VALID.
    searchDate.valid = got == GDT_VALID;
    if (callbacks.searchDay)
        callbacks.searchDay(searchDate);
}

void CDlgSearchPannel::OnTypeChanged()
{
    LRESULT selected = ::SendDlgItemMessageW(m_hWnd, IDC_TYPE_LIST, CB_GETCURSEL, 0, 0);
    // With no selection the filter falls back to kTypeAll.
    typeIndex = selected == CB_ERR ? kTypeAll : static_cast<int>(selected);
    if (callbacks.typeChosen)
        callbacks.typeChosen(typeIndex);
}

void CDlgSearchPannel::OnLanguageChanged()
{
    bool saved = false;
    // List rows 0, 1 and 2 map to lanSelect 1, 2 and 3; CB_ERR also takes the default, Simplified
    // Chinese.
    switch (::SendDlgItemMessageW(m_hWnd, IDC_LANGUAGE_LIST, CB_GETCURSEL, 0, 0)) {
    case 1:
        g_Settings.lanSelect = 2;
        saved = SetTraditionalChinese();
        break;
    case 2:
        g_Settings.lanSelect = 3;
        saved = SetEnglish();
        break;
    default:
        g_Settings.lanSelect = 1;
        saved = SetSimplifiedChinese();
        break;
    }
    // Told in the language just chosen, once everything is relabelled.
    if (!saved && callbacks.languageNotSaved)
        callbacks.languageNotSaved();
}

// The holder's index and the stored code differ: SetEnglish passes index 0 and code 3.
bool CDlgSearchPannel::SwitchLanguage(int index, int code)
{
    if (g_Settings.language)
        g_Settings.language->SetLanguage(index);
    g_Settings.languageCode = code;
    // The owner's images change first, then the panel's own labels, then the other texts. The
    // setting is saved last, and the language applies even when saving fails.
    if (callbacks.languageImages)
        callbacks.languageImages();
    ApplyLanguage();
    if (callbacks.languageTexts)
        callbacks.languageTexts();
    return g_Settings.SaveLanguage();
}

void CDlgSearchPannel::ApplyLanguage()
{
    if (!m_hWnd)
        return;
    ::SetDlgItemTextW(m_hWnd, IDC_LANGUAGE_LABEL, CurrentText(IDS_LANGUAGE).c_str());
    ::SetDlgItemTextW(m_hWnd, IDC_PATH_LABEL, CurrentText(IDS_STORAGE_PATH).c_str());
    ::SetDlgItemTextW(m_hWnd, IDC_TYPE_LABEL, CurrentText(IDS_RECORDER_TYPE).c_str());
    // The type kept: the list goes on showing that type.
    const int types[3] = {IDS_TIMER_RECORD, IDS_ALARM_RECORD, IDS_ALL_TYPES};
    // The type list keeps typeIndex selected across a language change.
    FillList(GetDlgItem(IDC_TYPE_LIST), types, 3, typeIndex);
    const int languages[3] = {IDS_SIMPLIFIED_CHINESE, IDS_TRADITIONAL_CHINESE, IDS_ENGLISH};
    const int code = g_Settings.languageCode;
    // Code 1 selects row 0 and code 2 selects row 1; any other code, such as 3, selects row 2
    // (English).
    FillList(GetDlgItem(IDC_LANGUAGE_LIST), languages, 3, code == 1 ? 0 : code == 2 ? 1 : 2);
    // The labels' column follows their texts.
    RECT rc = GetClientRect();
    // Re-running the layout widens or narrows the label column to fit the new texts.
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right, rc.bottom));
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CDlgSearchPannel::OnGuardedSearch()
{
    // At most one search every ten seconds.
    if (dateTimer != -1)
        return;
    // While dateTimer is not -1, later guarded searches return at once.
    dateTimer = static_cast<int>(SetTimer(kGuardTimer, kGuardMs));
    StartDateSearch();
}

void CDlgSearchPannel::OnTimer(Message& m)
{
    // Other timers are left unhandled for the base dialog.
    if (m.wParam != kGuardTimer) {
        m.handled = false;
        return;
    }
    // The guard fires once: its timer is killed and dateTimer is reset, so the next guarded search
    // can start.
    KillTimer(kGuardTimer);
    dateTimer = -1;
}

BOOL CDlgSearchPannel::PreTranslateMessage(MSG* msg)
{
    // Returning true for an Escape key-down keeps it from reaching the dialog's default handling;
    // every other message passes on.
    return msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE;
}
