/*
 * Shows the last scan's records page by page in a six-column report list. ShowPage fills the rows
 * from ShownRecords(), which is allRecords or typeRecords by typeIndex. Each row's lParam holds
 * its record's index in that vector, so clicks, double-clicks and highlighting map rows back to
 * records whatever the page size. OnSize lays the list and page row out from the controls' text
 * widths, stores rowsPerPage and, when the page size changes outside a scan, shows the page
 * holding the first record shown before. scanBusy blocks paging and row clicks, and OnDestroy
 * cancels and joins the worker before the window goes. ApplyLanguage relabels headers and
 * controls, refits the columns and lays everything out again.
 */
#include "recordings/DlgFileList.h"

#include "AppSettings.h"
#include "DataExchange.h"
#include "recordings/FileListLayout.h"
#include "TextExtent.h"
#include "LanguageHolder.h"
#include "recordings/ListPages.h"
#include "PrivateMessages.h"
#include "recordings/RecordRows.h"
#include "StringIds.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// kPanelColour fills the brush that OnCtlColor returns for the static controls and page buttons;
// kListColour is the list's background in the light scheme and every cell's text background there.
const COLORREF kPanelColour = RGB(88, 92, 95);
const COLORREF kListColour = RGB(123, 140, 168);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

// The header texts the dialog starts with, before the first relabelling.
const wchar_t* const kFirstHeaders[6] = {L"通道", L"日期", L"开始", L"结束", L"类型", L"大小"};

// bkColor 1 is the dark scheme: a black list background and black cells in custom draw; any other
// value is the light one.
bool Dark()
{
    return g_Settings.bkColor == 1;
}

// Sets the text of one existing row's sub-item. The row goes in wParam and only iSubItem and
// pszText are read. The list copies the text during the send, so a temporary string is enough.
void SetItemText(HWND list, int item, int column, const std::wstring& text)
{
    LVITEMW sub = {};
    sub.iSubItem = column;
    sub.pszText = const_cast<wchar_t*>(text.c_str());
    ::SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&sub));
}

// A missing dialog item is skipped, so the layout code needs no checks of its own; TRUE repaints
// the control at its new place.
void Place(HWND control, const PanelRect& r)
{
    if (control)
        ::MoveWindow(control, r.x, r.y, r.w, r.h, TRUE);
}

}  // namespace

// Paging buttons, the search buttons and the list's notifications come here. The day search and
// the scan's progress and end arrive as private messages.
BEGIN_MESSAGE_TABLE(CDlgFileList, CDialog)
    OnMessage<&CDlgFileList::OnSize>(WM_SIZE),
    OnMessage<&CDlgFileList::OnDestroy>(WM_DESTROY),
    OnMessage<&CDlgFileList::OnSearchDay>(WM_SEARCH_DAY),
    OnMessage<&CDlgFileList::OnScanProgress>(WM_SCAN_PROGRESS),
    OnMessage<&CDlgFileList::OnScanDone>(WM_SCAN_DONE),
    OnCommand<&CDlgFileList::OnFirstPage>(IDC_FIRST_PAGE, BN_CLICKED),
    OnCommand<&CDlgFileList::OnPrevPage>(IDC_PREV_PAGE, BN_CLICKED),
    OnCommand<&CDlgFileList::OnNextPage>(IDC_NEXT_PAGE, BN_CLICKED),
    OnCommand<&CDlgFileList::OnLastPage>(IDC_LAST_PAGE, BN_CLICKED),
    OnCommand<&CDlgFileList::SearchRemovableDrives>(IDC_SD_SEARCH, BN_CLICKED),
    OnCommand<&CDlgFileList::OnChooseLocalDir>(IDC_LOCAL_DIR, BN_CLICKED),
    OnCommand<&CDlgFileList::SearchRootAgain>(IDC_LOCAL_SEARCH, BN_CLICKED),
    OnNotify<&CDlgFileList::OnRowClick>(NM_CLICK, IDC_RECORD_LIST),
    OnNotify<&CDlgFileList::OnRowDblClick>(NM_DBLCLK, IDC_RECORD_LIST),
    OnNotify<&CDlgFileList::OnCustomDraw>(NM_CUSTOMDRAW, IDC_RECORD_LIST),
    OnMessages<&CDlgFileList::OnCtlColor>(WM_CTLCOLORMSGBOX, WM_CTLCOLORSTATIC),
END_MESSAGE_TABLE()

CDlgFileList::CDlgFileList() : CDialog(IDD_FILE_LIST)
{
    // One brush for the dialog's life, returned by OnCtlColor for every control colour message.
    m_brush.CreateSolidBrush(kPanelColour);
}

// DestroyWindow sends WM_DESTROY at once, so OnDestroy joins the worker before m_worker and the
// record vectors are destroyed.
CDlgFileList::~CDlgFileList()
{
    // While the whole object is still there: WM_DESTROY joins the worker.
    if (m_hWnd)
        DestroyWindow();
}

// Only the two page numbers are exchanged; each UpdateData(false) after paging writes shownPage
// and pageCount to their controls.
void CDlgFileList::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_PAGE_NUMBER, shownPage);
    DDX_Text(dx, IDC_PAGE_COUNT, pageCount);
}

BOOL CDlgFileList::OnInitDialog()
{
    CDialog::OnInitDialog();

    // The list's background follows the scheme, but the text background set here stays the list
    // colour; custom draw sets each cell's colours anyway.
    HWND list = ListControl();
    ::SendMessageW(list, LVM_SETBKCOLOR, 0, Dark() ? kBlack : kListColour);
    ::SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, kListColour);
    ::SendMessageW(list, LVM_SETTEXTCOLOR, 0, kWhite);
    // First widths from the dialog's client width; FitColumns and OnSize change them later.
    int widths[6];
    FileListColumnWidths(GetClientRect().right, widths);
    for (int i = 0; i < 6; ++i) {
        LVCOLUMNW col = {};
        col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
        col.fmt = LVCFMT_LEFT;
        col.cx = widths[i];
        // LVCOLUMNW takes a non-const pointer, but inserting a column only reads the text.
        col.pszText = const_cast<wchar_t*>(kFirstHeaders[i]);
        ::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&col));
    }
    // The whole extended style at once.
    ::SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, static_cast<WPARAM>(-1),
                   LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE);

    // Shows the first page number and count (1 of 1) before any scan.
    UpdateData(false);
    // The box sits over the main window at screen position (30, 400). It is
    // the main window's child, not a window of its own: hiding a top-level
    // window may wait for the window manager.
    CWnd* top = CWnd::FromHandlePermanent(::GetAncestor(m_hWnd, GA_ROOT));
    // The box is made only when the root window is another window that already has a CWnd object;
    // otherwise progressBox stays uncreated.
    if (top && top != this && progressBox.Create(top)) {
        // The screen point (30, 400) becomes a position in the main window's client area; the box
        // is 170 x 30, put above its siblings without taking the focus.
        POINT at = {30, 400};
        ::ScreenToClient(top->m_hWnd, &at);
        ::SetWindowPos(progressBox.m_hWnd, HWND_TOP, at.x, at.y, 170, 30, SWP_NOACTIVATE);
        // The bar's range is 0..100, and it starts empty.
        progressBox.progressBar.SendMessage(PBM_SETRANGE32, 0, 100);
        progressBox.SetPos(0);
    }
    return TRUE;
}

const std::vector<FileRecord>& CDlgFileList::ShownRecords() const
{
    // Row lParams index whichever vector this returns, so each change of typeIndex or of either
    // vector needs the page shown again.
    return typeIndex == kTypeAll ? allRecords : typeRecords;
}

int CDlgFileList::RecordsPerPage() const
{
    // The layout's rowsPerPage is one more than a page's records; ::RecordsPerPage turns it into
    // the record count used for paging.
    return ::RecordsPerPage(rowsPerPage);
}

// --- Layout ---------------------------------------------------------------

void CDlgFileList::OnSize(Message& m)
{
    // Not handled, so the default handling of WM_SIZE runs as well.
    m.handled = false;
    HWND list = ListControl();
    // WM_SIZE can come before the list exists; then there is nothing to place.
    if (!list)
        return;
    // A minimised main window gives the list no size to page by.
    if (m.wParam == SIZE_MINIMIZED || ::IsIconic(::GetAncestor(m_hWnd, GA_ROOT)))
        return;
    RECT rc = GetClientRect();
    FileListTextWidths texts = {};
    const int row[5] = {IDC_PAGE_BEFORE, IDC_PAGE_NUMBER, IDC_PAGE_BETWEEN, IDC_PAGE_COUNT, IDC_PAGE_AFTER};
    for (int i = 0; i < 5; ++i)
        texts.pageRow[i] = i == 1 || i == 3 ? TextWidth(GetDlgItem(row[i]), L"999") + 4 : OwnTextWidth(GetDlgItem(row[i]));
    const int buttons[4] = {IDC_FIRST_PAGE, IDC_PREV_PAGE, IDC_NEXT_PAGE, IDC_LAST_PAGE};
    for (int i = 0; i < 4; ++i)
        texts.buttons[i] = OwnTextWidth(GetDlgItem(buttons[i]));
    // Every control's place and the rows that fit come from the client size and these widths.
    FileListLayout l = ComputeFileListLayout(rc.right, rc.bottom, texts);
    Place(list, l.list);
    for (int i = 0; i < 4; ++i)
        Place(GetDlgItem(buttons[i]), l.pageButtons[i]);
    for (int i = 0; i < 5; ++i)
        Place(GetDlgItem(row[i]), l.pageRow[i]);
    Place(GetDlgItem(IDC_PAGE_BAND_LEFT), l.leftBand);
    Place(GetDlgItem(IDC_PAGE_BAND_RIGHT), l.rightBand);

    // A new page size: the page that holds the first record shown, again.
    const int before = RecordsPerPage();
    // Stored even during a scan, but the page is not shown again then; the next ShowPage uses the
    // new size.
    rowsPerPage = l.rowsPerPage;
    if (RecordsPerPage() != before && !scanBusy) {
        // Taken with the old page size, since currentPage counts pages of that size.
        const size_t first = PageFirstIndex(currentPage, before);
        ShowPage(PageOfIndex(first, RecordsPerPage()));
    }
}

void CDlgFileList::OnDestroy(Message& m)
{
    // Left unhandled so the default destruction continues.
    m.handled = false;
    // The worker stops at its next file; its result, if already posted,
    // dies with the window.
    m_worker.Cancel();
    // Waits for the worker thread to end, so it can't touch the dialog's members after this.
    m_worker.Join();
    scanBusy = 0;
    // Clearing the waiting request too, so no scan is started again on a closing window.
    m_searchWaiting = false;
    // The box is the main window's child, not this dialog's, so it isn't destroyed with the
    // dialog.
    progressBox.DestroyWindow();
}

// --- Pages ------------------------------------------------------------------

void CDlgFileList::OnFirstPage()
{
    // Ignored during a scan, and on page 1 already, which spares refilling the same rows.
    if (scanBusy || currentPage == 1)
        return;
    ShowPage(1);
}

void CDlgFileList::OnPrevPage()
{
    if (scanBusy || currentPage < 2)
        return;
    ShowPage(currentPage - 1);
}

void CDlgFileList::OnNextPage()
{
    // Already on the last page: nothing to do; ShowPage would clamp anyway.
    if (scanBusy || currentPage >= pageCount)
        return;
    ShowPage(currentPage + 1);
}

void CDlgFileList::OnLastPage()
{
    // On the last page already, or beyond it, the list is left as it is.
    if (scanBusy || currentPage >= pageCount)
        return;
    ShowPage(pageCount);
}

void CDlgFileList::ShowPage(int page)
{
    // pageCount is worked out again from the shown vector each time, so this also serves after a
    // new scan, filter or page size.
    const std::vector<FileRecord>& shown = ShownRecords();
    const int per = RecordsPerPage();
    pageCount = PageCount(shown.size(), per);
    // Kept within 1..pageCount: with 5 pages, page 7 shows page 5 and page 0 shows page 1.
    currentPage = page < 1 ? 1 : page > pageCount ? pageCount : page;
    size_t index = PageFirstIndex(currentPage, per);
    DeleteAllRows();
    // Rows stop at a page's records or at the end of the vector; each row gets its absolute index
    // in the shown vector.
    for (int row = 0; row < per && index < shown.size(); ++row, ++index)
        InsertRecordRow(shown[index], row, index);
    // One past the last record shown, or the first index of the page when it shows no rows.
    nextIndex = static_cast<int>(index);
    // Must follow the inserts: marking reads each row's lParam.
    HighlightPlayingRows();
    shownPage = currentPage;
    UpdateData(false);
    // Paints at once rather than waiting for the next WM_PAINT.
    if (HWND list = ListControl())
        ::UpdateWindow(list);
}

void CDlgFileList::DeleteAllRows()
{
    if (HWND list = ListControl())
        ::SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
}

void CDlgFileList::InsertRecordRow(const FileRecord& record, int row, size_t index)
{
    HWND list = ListControl();
    if (!list)
        return;
    // Texts use the kind's name in the current language, so rows must be inserted again after a
    // language change.
    const std::array<std::wstring, 6> texts = RecordRowTexts(record, CurrentText(KindStringId(record)));
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = row;
    item.pszText = const_cast<wchar_t*>(texts[0].c_str());
    item.lParam = static_cast<LPARAM>(index);  // the row's record, whatever the page size
    // The insert returns the row's actual position, or -1 on failure; the sub-items are set at
    // that position.
    int at = static_cast<int>(::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (at < 0)
        return;
    for (int column = 1; column < 6; ++column)
        SetItemText(list, at, column, texts[static_cast<size_t>(column)]);
}

// False for a negative row (a click beside the rows gives -1) or a row the list can't return;
// index is written only on success.
bool CDlgFileList::RowRecordIndex(int row, size_t& index) const
{
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (row < 0 || !::SendMessageW(ListControl(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return false;
    index = static_cast<size_t>(item.lParam);
    return true;
}

// --- Rows -------------------------------------------------------------------

void CDlgFileList::OnRowClick(Message& m)
{
    // Row clicks are ignored while a scan runs.
    if (scanBusy)
        return;
    size_t index = 0;
    if (!RowRecordIndex(m.NotifyAs<NMITEMACTIVATE>()->iItem, index))
        return;
    // The owner hears the index first; the path is taken only for an index within the shown
    // records.
    if (callbacks.recordChosen)
        callbacks.recordChosen(static_cast<int>(index));
    const std::vector<FileRecord>& shown = ShownRecords();
    if (index >= shown.size())
        return;
    selectedPath = shown[index].path;
    // This resets every row's mark to the playing group's, so it must run before the clicked row
    // is marked again.
    HighlightPlayingRows();
    // The row chosen stays marked beside the playing ones.
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED;
    state.state = LVIS_SELECTED;
    ::SendMessageW(ListControl(), LVM_SETITEMSTATE, static_cast<WPARAM>(m.NotifyAs<NMITEMACTIVATE>()->iItem),
                   reinterpret_cast<LPARAM>(&state));
    // Writes the page fields back to their controls.
    UpdateData(false);
}

void CDlgFileList::OnRowDblClick(Message& m)
{
    if (scanBusy)
        return;
    const int row = m.NotifyAs<NMITEMACTIVATE>()->iItem;
    size_t index = 0;
    if (!RowRecordIndex(row, index))
        return;
    if (callbacks.recordChosen)
        callbacks.recordChosen(static_cast<int>(index));
    // selectedRow is the row on this page, not the record index.
    selectedRow = row;
    const std::vector<FileRecord>& shown = ShownRecords();
    if (index >= shown.size())
        return;
    selectedPath = shown[index].path;
    // Only a record within the shown vector is played; a row whose index is out of range stops
    // before this.
    if (callbacks.play)
        callbacks.play();
}

void CDlgFileList::HighlightPlayingRows()
{
    HWND list = ListControl();
    if (!list)
        return;
    // Found by path: the playing group's indices may be of another page
    // size or of the list before a search.
    const std::vector<std::wstring> playing = callbacks.playingPaths ? callbacks.playingPaths() : std::vector<std::wstring>();
    const std::vector<FileRecord>& shown = ShownRecords();
    // A row whose index is out of range keeps an empty path.
    const int rows = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    std::vector<std::wstring> rowPaths(static_cast<size_t>(rows > 0 ? rows : 0));
    for (int row = 0; row < rows; ++row) {
        size_t index = 0;
        if (RowRecordIndex(row, index) && index < shown.size())
            rowPaths[static_cast<size_t>(row)] = shown[index].path;
    }
    std::vector<bool> marked(rowPaths.size(), false);
    // PlayingRows gives the rows whose paths belong to the playing group.
    for (int row : PlayingRows(rowPaths, playing))
        marked[static_cast<size_t>(row)] = true;
    // Every row's mark is set, not only added: no row of a group before
    // stays marked. The focus stays where it is.
    for (int row = 0; row < rows; ++row) {
        LVITEMW state = {};
        state.stateMask = LVIS_SELECTED;
        state.state = marked[static_cast<size_t>(row)] ? LVIS_SELECTED : 0;
        ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    }
}

void CDlgFileList::ShowGroupOpened(int index, bool straddles)
{
    const int per = RecordsPerPage();
    if (index >= 0) {
        // With 10 records a page, index 27 is row 7 of page 3. A group that straddles the page end
        // from row 7 or later counts as on page 4.
        selectedRow = index % per;
        groupPage = index / per + 1;
    }
    // With index -1 the row and page stay as they were, but a straddling group can still move
    // groupPage on a page.
    if (straddles && selectedRow >= per - 3)
        groupPage += 1;
    HighlightPlayingRows();
}

void CDlgFileList::ForgetChosenRecord()
{
    // Only the remembered choice is cleared; the rows' marks are left as they are and the list is
    // repainted.
    selectedPath.clear();
    selectedRow = 0;
    if (HWND control = ListControl())
        ::InvalidateRect(control, nullptr, TRUE);
}

void CDlgFileList::SelectRow(int row, bool selected)
{
    HWND control = ListControl();
    if (!control)
        return;
    LVITEMW item = {};
    item.stateMask = LVIS_SELECTED;
    // Row -1 in LVM_SETITEMSTATE applies the state to every row.
    item.state = selected ? LVIS_SELECTED : 0;
    ::SendMessageW(control, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// --- Drawing and texts -------------------------------------------------------

void CDlgFileList::OnCustomDraw(Message& m)
{
    // The marked rows (the playing group's, a row just chosen) are drawn in
    // the selection's colours whether the list has the focus or not: the
    // list's pale unfocused selection reads as the plain rows. In the dark
    // scheme the other cells are white on black; in the light one they
    // keep the list's own colours.
    auto* draw = m.NotifyAs<NMLVCUSTOMDRAW>();
    // The row's own state: the sub-item stages need not carry it.
    auto marked = [&] {
        // Clearing CDIS_SELECTED keeps the list from drawing its own selection colours over the
        // ones set here; the real state comes from the list itself.
        draw->nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED);
        return (::SendMessageW(draw->nmcd.hdr.hwndFrom, LVM_GETITEMSTATE, draw->nmcd.dwItemSpec, LVIS_SELECTED) &
                LVIS_SELECTED) != 0;
    };
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        // Asks for one notification per row.
        m.result = CDRF_NOTIFYITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT:
        if (marked()) {
            draw->clrText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
            draw->clrTextBk = ::GetSysColor(COLOR_HIGHLIGHT);
        }
        // Asks for each cell too, so the unmarked cells can get the scheme's colours.
        m.result = CDRF_NOTIFYSUBITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        if (marked()) {
            draw->clrText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
            draw->clrTextBk = ::GetSysColor(COLOR_HIGHLIGHT);
        } else if (Dark()) {
            draw->clrText = kWhite;
            draw->clrTextBk = kBlack;
        } else {
            draw->clrText = kWhite;
            draw->clrTextBk = kListColour;
        }
        // Drawn by the list with the colours set above.
        m.result = CDRF_DODEFAULT;
        break;
    default:
        m.result = CDRF_DODEFAULT;
        break;
    }
}

void CDlgFileList::OnCtlColor(Message& m)
{
    // The default handling runs first; the colours set below replace what it set in the DC.
    DefWindowProc(m.id, m.wParam, m.lParam);
    HDC dc = reinterpret_cast<HDC>(m.wParam);
    const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(m.lParam));
    switch (id) {
    case IDC_PAGE_NUMBER: case IDC_PAGE_COUNT: case IDC_PAGE_BAND_RIGHT: case IDC_PAGE_BAND_LEFT:
    case IDC_PAGE_BEFORE: case IDC_PAGE_BETWEEN: case IDC_PAGE_AFTER: case IDC_BEGIN_TIME_LABEL:
    case IDC_END_TIME_LABEL:
        ::SetTextColor(dc, kWhite);
        ::SetBkMode(dc, TRANSPARENT);
        break;
    case IDC_PREV_PAGE: case IDC_FIRST_PAGE: case IDC_LAST_PAGE: case IDC_NEXT_PAGE:
        ::SetBkMode(dc, TRANSPARENT);
        break;
    default:
        break;
    }
    // Every control that sends these messages, listed or not, gets the panel brush as its
    // background.
    m.result = reinterpret_cast<LRESULT>(static_cast<HBRUSH>(m_brush));
}

void CDlgFileList::ApplyLanguage()
{
    // Before the window exists there are no controls to relabel; the texts then come from the
    // dialog resource.
    if (!m_hWnd)
        return;
    const int headers[6] = {IDS_COLUMN_CHANNEL, IDS_COLUMN_DATE, IDS_COLUMN_BEGIN,
                            IDS_COLUMN_END,     IDS_COLUMN_TYPE, IDS_COLUMN_SIZE};
    for (int i = 0; i < 6; ++i) {
        CString text = CurrentText(headers[i]);
        if (text.size() > 63)
            text.resize(63);
        LVCOLUMNW col = {};
        col.mask = LVCF_TEXT;
        col.pszText = const_cast<wchar_t*>(text.c_str());
        ::SendMessageW(ListControl(), LVM_SETCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&col));
    }
    const struct {
        int control, text;
    } labels[] = {
        {IDC_FIRST_PAGE, IDS_FIRST_PAGE},   {IDC_PREV_PAGE, IDS_PREVIOUS_PAGE},
        {IDC_NEXT_PAGE, IDS_NEXT_PAGE},     {IDC_LAST_PAGE, IDS_LAST_PAGE},
        {IDC_PAGE_BEFORE, IDS_PAGE_BEFORE}, {IDC_PAGE_BETWEEN, IDS_PAGE_BETWEEN},
        {IDC_PAGE_AFTER, IDS_PAGE_AFTER},   {IDC_SD_SEARCH, IDS_SD_SEARCH},
        {IDC_LOCAL_DIR, IDS_LOCAL_DIR},     {IDC_LOCAL_SEARCH, IDS_LOCAL_SEARCH},
        {IDC_BEGIN_TIME_LABEL, IDS_BEGIN_TIME}, {IDC_END_TIME_LABEL, IDS_END_TIME},
    };
    for (const auto& l : labels)
        ::SetDlgItemTextW(m_hWnd, l.control, CurrentText(l.text).c_str());
    // The new texts' widths.
    FitColumns(m_givenColumns);
    RECT rc = GetClientRect();
    // OnSize measures the new label widths and places the page row again.
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right, rc.bottom));
    // The labels draw without a background: what they drew before the
    // move goes too.
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // The kinds of the rows shown are texts of the language too.
    if (!scanBusy)
        ShowPage(currentPage);
}

void CDlgFileList::ColumnNeeds(const LanguageHolder& language, int needs[6]) const
{
    HWND list = ListControl();
    // Measured with the list's own font.
    auto width = [list](const std::wstring& text) {
        return static_cast<int>(::SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
    };
    const int headers[6] = {IDS_COLUMN_CHANNEL, IDS_COLUMN_DATE, IDS_COLUMN_BEGIN,
                            IDS_COLUMN_END,     IDS_COLUMN_TYPE, IDS_COLUMN_SIZE};
    // The widest cell each column shows: the widest form of its digits, the
    // kinds in the language.
    const std::wstring samples[6] = {L"88", L"0000-00-00", L"00:00:00", L"00:00:00", L"", SizeText(4095ull << 20)};
    const int kindIds[6] = {IDS_NORMAL_VIDEO, IDS_ALARM_VIDEO, IDS_IO_ALARM, IDS_IMPACT_ALARM, IDS_MOVE_ALARM, IDS_OTHERS};
    for (int c = 0; c < 6; ++c) {
        int widest = width(samples[c]);
        if (c == 4)
            for (int id : kindIds)
                widest = std::max(widest, width(language.Text(id)));
        // ColumnNeed combines the header's width and the widest cell into one need.
        needs[c] = ColumnNeed(c, width(language.Text(headers[c])), widest);
    }
}

void CDlgFileList::FitColumns(const int widths[6])
{
    HWND list = ListControl();
    if (!list)
        return;
    for (int i = 0; i < 6; ++i)
        m_givenColumns[i] = widths[i];
    int needs[6] = {};
    // Without a language every need stays 0.
    if (g_Settings.language)
        ColumnNeeds(*g_Settings.language, needs);
    RECT client = {};
    ::GetClientRect(list, &client);
    int fitted[6];
    FitColumnsToList(widths, needs, client.right, fitted);
    for (int c = 0; c < 6; ++c)
        ::SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(c), fitted[c]);
}

ListWidths CDlgFileList::WantedWidths() const
{
    HWND list = ListControl();
    if (!list)
        return {};
    // The list's borders; a vertical scroll bar comes and goes with the
    // rows.
    RECT window = {}, client = {};
    ::GetWindowRect(list, &window);
    ::GetClientRect(list, &client);
    // Window width minus client width: the borders plus any vertical scroll bar. A 300-pixel list
    // with a 279-pixel client and a 17-pixel bar has a frame of 4.
    int frame = (window.right - window.left) - client.right;
    // The bar is taken out, so the result doesn't depend on whether the current rows need
    // scrolling.
    if (::GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL)
        frame -= ::GetSystemMetrics(SM_CXVSCROLL);
    int needs[6] = {};
    // Languages 0, 1 and 2, each held in its own LanguageHolder; each column takes its largest
    // need.
    for (int index = 0; index < 3; ++index) {
        LanguageHolder language;
        language.SetLanguage(index);
        int inLanguage[6];
        ColumnNeeds(language, inLanguage);
        for (int c = 0; c < 6; ++c)
            needs[c] = std::max(needs[c], inLanguage[c]);
    }
    ListWidths wanted = {frame, frame};
    for (int c = 0; c < 6; ++c) {
        // allColumns adds all six needs; timeColumns only channel, date, begin and end.
        wanted.allColumns += needs[c];
        if (c < 4)
            wanted.timeColumns += needs[c];
    }
    return wanted;
}

BOOL CDlgFileList::PreTranslateMessage(MSG* msg)
{
    // Only an Escape key press is handled here; every other message goes on as usual.
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_ESCAPE)
        return FALSE;
    if (callbacks.escape)
        callbacks.escape();
    // TRUE consumes the key, so the dialog's own Escape handling never sees it.
    return TRUE;
}
