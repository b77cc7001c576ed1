/*
 * Runs the modal AVI export dialog: it shows the chosen recording, its time range and an output
 * path, then hands the cut to the converter library and follows its progress. Loading a source
 * fills the pickers with the recording's range, read from the file name or else from the header
 * through the decoder engine. That range is also kept for the cut check. Start validates the
 * fields, converts both paths to ANSI, opens a converter handle and registers a callback that only
 * posts WM_AVI_PROGRESS to the dialog. OnConvertProgress acts on those posts while m_converting is
 * set; DetachConverter ends that state on finish, failure, close, destroy and destruction.
 */
#include "avi/DlgAvi.h"

#include "avi/AviDialogLayout.h"
#include "AnsiPath.h"
#include "recordings/UnreachablePath.h"
#include "AppSettings.h"
#include "Calverin.h"
#include "DataExchange.h"
#include "recordings/FolderChooser.h"
#include "LanguageHolder.h"
#include "Ostrivel.h"
#include "PrivateMessages.h"
#include "recordings/RecordFileName.h"
#include "StringIds.h"
#include "TextExtent.h"

#include <commctrl.h>
#include <commdlg.h>

#include <vector>

namespace {

// Each progress callback adds one; only Interlocked calls touch it, so the callback and
// CallbackCount need no other lock.
volatile LONG g_callbackCount = 0;

// The pickers hold times of day; their date part is the fixed day
// 1899-12-30.
void DDX_TimeOfDay(CDataExchange* dx, int id, TimeOfDay& value)
{
    // A missing picker fails the exchange in either direction.
    HWND picker = dx->dialog->GetDlgItem(id);
    if (!picker) {
        dx->failed = true;
        return;
    }
    SYSTEMTIME st = {};
    if (dx->saveAndValidate) {
        // A picker that holds no valid time fails the exchange and leaves value as it was.
        if (::SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) != GDT_VALID) {
            dx->failed = true;
            return;
        }
        value.hour = st.wHour;
        value.minute = st.wMinute;
        value.second = st.wSecond;
        return;
    }
    st.wYear = 1899;
    st.wMonth = 12;
    st.wDay = 30;
    st.wHour = static_cast<WORD>(value.hour);
    st.wMinute = static_cast<WORD>(value.minute);
    st.wSecond = static_cast<WORD>(value.second);
    ::SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
}

int HmsOf(const SYSTEMTIME& t)
{
    // Inverse of TimeFromHms: 10:15:05 gives 101505.
    return t.wHour * 10000 + t.wMinute * 100 + t.wSecond;
}

// The start and end time of day in the file's header, read by the engine.
bool ReadHeaderRange(const std::wstring& path, int& startHms, int& endHms)
{
    std::string ansi;
    if (!AnsiPath(path, ansi))
        return false;
    void* engine = nullptr;
    if (OV_CreateDecoder(&engine) != 0 || !engine)
        return false;
    FileInfo info = {};
    const bool read = OV_GetFileParam(engine, &info, ansi.c_str()) == 0;
    // The engine is erased before the result is checked, so it is released on success and failure
    // alike.
    OV_EraseDecoder(engine);
    if (!read)
        return false;
    // Only the time-of-day fields of the header's start and end are used.
    startHms = HmsOf(info.startTime);
    endHms = HmsOf(info.endTime);
    return true;
}

CString ItemText(const CWnd& dlg, int id)
{
    return CString::WindowText(dlg.GetDlgItem(id));
}

}  // namespace

// Both pickers share one kill-focus handler; progress reports arrive as posted WM_AVI_PROGRESS
// messages.
BEGIN_MESSAGE_TABLE(CDlgAvi, CDialog)
    OnCommand<&CDlgAvi::OnStart>(IDC_AVI_START, BN_CLICKED),
    OnCommand<&CDlgAvi::OnBrowseSource>(IDC_AVI_BROWSE_SOURCE, BN_CLICKED),
    OnCommand<&CDlgAvi::OnBrowseDestDir>(IDC_AVI_BROWSE_DIR, BN_CLICKED),
    OnNotify<&CDlgAvi::OnPickerKillFocus>(NM_KILLFOCUS, IDC_AVI_CUT_START),
    OnNotify<&CDlgAvi::OnPickerKillFocus>(NM_KILLFOCUS, IDC_AVI_CUT_END),
    OnMessage<&CDlgAvi::OnConvertProgress>(WM_AVI_PROGRESS),
    OnMessage<&CDlgAvi::OnClose>(WM_CLOSE),
    OnMessage<&CDlgAvi::OnDestroy>(WM_DESTROY),
END_MESSAGE_TABLE()

CDlgAvi::CDlgAvi(const std::wstring& sourcePath, const std::wstring& parse) : CDialog(IDD_AVI_CONVERT), parseName(parse)
{
    // An unsplittable path leaves folder and name empty, so OnStart later refuses to convert.
    std::wstring folder, name;
    if (SplitSourcePath(sourcePath, folder, name)) {
        sourceFolder = folder;
        sourceName = name;
    }
}

CDlgAvi::~CDlgAvi()
{
    // The window may still exist; once this object is gone the base class
    // destroys it without this class's handlers.
    DetachConverter();
}

long CDlgAvi::CallbackCount()
{
    // Comparing with 0 and exchanging 0 never changes the value, so this is an atomic read.
    return InterlockedCompareExchange(&g_callbackCount, 0, 0);
}

void __stdcall CDlgAvi::ConvertProgressCallback(void* user, int current, int total)
{
    // Only counts and posts, never touching the dialog object: user is the dialog window
    // registered in OnStart, and current passes through INT_PTR so a negative value survives the
    // trip through wParam.
    InterlockedIncrement(&g_callbackCount);
    ::PostMessageW(static_cast<HWND>(user), WM_AVI_PROGRESS, static_cast<WPARAM>(static_cast<INT_PTR>(current)),
                   static_cast<LPARAM>(total));
}

CString CDlgAvi::Text(int id) const
{
    // Uses the loaded language's text when one is set, otherwise the string from the resource
    // module.
    if (g_Settings.language)
        return g_Settings.language->Text(id);
    return CString::Load(ResourceModule(), static_cast<UINT>(id));
}

void CDlgAvi::DoDataExchange(CDataExchange* dx)
{
    // The progress control is attached first; a picker whose time cannot be read makes
    // UpdateData(true) return false.
    DDX_Control(dx, IDC_AVI_PROGRESS, progress);
    DDX_TimeOfDay(dx, IDC_AVI_CUT_START, cutStart);
    DDX_TimeOfDay(dx, IDC_AVI_CUT_END, cutEnd);
}

BOOL CDlgAvi::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(Text(IDS_AVI_DIALOG_TITLE).c_str());
    const struct {
        int control, text;
    } labels[] = {
        {IDC_AVI_SOURCE_LABEL, IDS_SOURCE_FILE}, {IDC_AVI_INFO_LABEL, IDS_FILE_INFO},
        {IDC_AVI_RANGE_LABEL, IDS_CUT_TIME_RANGE}, {IDC_AVI_OUT_DIR_LABEL, IDS_OUT_DIR},
        {IDC_AVI_OUT_FILE_LABEL, IDS_OUT_FILE}, {IDC_AVI_START, IDS_START},
    };
    // Labels get their text before FitLabels, which measures that text.
    for (const auto& l : labels)
        ::SetDlgItemTextW(m_hWnd, l.control, Text(l.text).c_str());
    FitLabels();
    for (int picker : {IDC_AVI_CUT_START, IDC_AVI_CUT_END})
        ::SendDlgItemMessageW(m_hWnd, picker, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(L"HH:mm:ss"));
    // The range 0-1000 matches the per-mille values ReadProgress gives.
    progress.SendMessage(PBM_SETRANGE32, 0, 1000);
    progress.SendMessage(PBM_SETPOS, 0);
    ::SetDlgItemTextW(m_hWnd, IDC_AVI_SOURCE_PATH, (sourceFolder + sourceName).c_str());
    // LoadSourceInfo comes last because it exchanges data with the pickers, whose format is set
    // above.
    LoadSourceInfo();
    return TRUE;
}

void CDlgAvi::FitLabels()
{
    const int labelIds[5] = {IDC_AVI_SOURCE_LABEL, IDC_AVI_INFO_LABEL, IDC_AVI_RANGE_LABEL, IDC_AVI_OUT_DIR_LABEL,
                             IDC_AVI_OUT_FILE_LABEL};
    int widths[5];
    for (int i = 0; i < 5; ++i)
        widths[i] = OwnTextWidth(GetDlgItem(labelIds[i]));
    // Window rectangles are in screen coordinates; mapping both corners into the dialog gives
    // positions MoveWindow can take.
    auto clientRectOf = [this](HWND w) {
        RECT r;
        ::GetWindowRect(w, &r);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    const RECT column = clientRectOf(GetDlgItem(IDC_AVI_SOURCE_LABEL));
    // The extra width the label column needs, from the measured widths and the column's present
    // width; a growth of 40 widens the dialog by 40 and moves it 20 to the left.
    const int growth = AviLabelColumnGrowth(widths, 5, column.right - column.left);
    if (growth <= 0)
        return;
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        const RECT r = clientRectOf(c);
        // The START button is always centred; every other control is placed by where it lies
        // relative to the label column's right edge.
        const AviControlKind kind =
            ::GetDlgCtrlID(c) == IDC_AVI_START ? AviControlKind::Centred : AviControlKindOf(r, column.right);
        // Controls move without repainting; the one Invalidate at the end redraws everything.
        const RECT p = AviControlPlace(r, kind, growth);
        ::MoveWindow(c, p.left, p.top, p.right - p.left, p.bottom - p.top, FALSE);
    }
    // The dialog as much wider, still centred where it was.
    RECT w = GetWindowRect();
    ::SetWindowPos(m_hWnd, nullptr, w.left - growth / 2, w.top, w.right - w.left + growth, w.bottom - w.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
}

void CDlgAvi::LoadSourceInfo()
{
    ::SetDlgItemTextW(m_hWnd, IDC_AVI_OUT_DIR, sourceFolder.c_str());
    // A name the video pane passed in takes precedence over the file's own name.
    const CString& name = parseName.empty() ? sourceName : parseName;
    int start = 0, end = 0;
    std::wstring info;
    if (!RangeFromRecordName(name, start, end, info)) {
        // The name gives no range: the file's header does, when it can be
        // read. A recording name keeps its channel and format in the text.
        const bool recordName = IsRecordFileName(std::wstring_view(name));
        // A recording name with equal times still yields its information text, and its times stand
        // if the header cannot be read.
        if (recordName)
            ParseRecordFileName(std::wstring_view(name), &start, &end, &info);
        if (ReadHeaderRange(sourceFolder + sourceName, start, end)) {
            const std::wstring range = HeaderRangeText(start, end);
            // The header's range overwrites the leading range of the text, 17 characters such as
            // 10:15:00-10:20:00; a shorter or non-recording text is replaced whole.
            if (recordName && info.size() >= range.size())
                info.replace(0, range.size(), range);
            else
                info = range;
        }
    }
    ::SetDlgItemTextW(m_hWnd, IDC_AVI_SOURCE_INFO, info.c_str());
    // The cut defaults to the whole recording, and the recorded range is kept separately for the
    // over-midnight rule in OnStart.
    cutStart = TimeFromHms(start);
    cutEnd = TimeFromHms(end);
    recordedStart = cutStart;
    recordedEnd = cutEnd;
    // Pushes the times into the pickers before UpdateOutputName reads them back.
    UpdateData(false);
    UpdateOutputName();
}

void CDlgAvi::UpdateOutputName()
{
    // The pickers are read first so the name shows what was typed; a picker that cannot be read
    // keeps its last time.
    UpdateData(true);
    const CString& name = parseName.empty() ? sourceName : parseName;
    ::SetDlgItemTextW(m_hWnd, IDC_AVI_OUT_FILE, AviOutputName(name, cutStart, cutEnd).c_str());
}

void CDlgAvi::OnPickerKillFocus(Message& m)
{
    UpdateOutputName();
    m.result = 0;
}

void CDlgAvi::TakeSourcePath(const std::wstring& path)
{
    std::wstring folder, name;
    if (!SplitSourcePath(path, folder, name))
        return;
    sourceFolder = folder;
    sourceName = name;
    // A name the video pane made up for the file it played has no say
    // over another file.
    parseName.clear();
    ::SetDlgItemTextW(m_hWnd, IDC_AVI_SOURCE_PATH, (sourceFolder + sourceName).c_str());
    // Reloading resets the output folder, the information text and the cut times to the new
    // file's.
    LoadSourceInfo();
}

void CDlgAvi::OnBrowseSource()
{
    // Zero-filled so the dialog opens with no preset name; the buffer holds four MAX_PATH lengths.
    std::vector<wchar_t> path(4 * MAX_PATH, L'\0');
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_hWnd;
    // The filter pairs a label with a pattern, each null-terminated, and the list ends in a double
    // null.
    ofn.lpstrFilter = L"H264 Files (*.h264)\0*.h264\0All Files (*.*)\0*.*\0";
    ofn.lpstrFile = path.data();
    ofn.nMaxFile = static_cast<DWORD>(path.size());
    ofn.lpstrDefExt = L"h264";
    ofn.Flags = OFN_HIDEREADONLY;
    // A cancelled dialog leaves the current source unchanged.
    if (::GetOpenFileNameW(&ofn))
        TakeSourcePath(path.data());
}

void CDlgAvi::OnBrowseDestDir()
{
    std::wstring folder;
    // The field changes only when a folder was chosen.
    if (ChooseFolder(m_hWnd, L"Save Dir", 0, folder))
        ::SetDlgItemTextW(m_hWnd, IDC_AVI_OUT_DIR, folder.c_str());
}

void CDlgAvi::OnStart()
{
    // One conversion at a time: the flag holds from a started conversion until DetachConverter.
    if (m_converting)
        return;
    // The fields and the range first: nothing is opened for a cut that
    // cannot be made.
    if (!UpdateData(true))
        return;
    const std::wstring source = sourceFolder + sourceName;
    const std::wstring target =
        AviOutputPath(ItemText(*this, IDC_AVI_OUT_DIR), sourceFolder, ItemText(*this, IDC_AVI_OUT_FILE));
    // A missing source name, an empty output name or a cut refused for the recording returns
    // without a message.
    if (sourceName.empty() || target.empty() || !IsCutRangeAccepted(cutStart, cutEnd, recordedStart, recordedEnd))
        return;

    std::string ansiSource, ansiTarget;
    std::vector<std::wstring> unreachable;
    // Both paths are tried, so one notice lists every path that cannot be reached.
    if (!AnsiPath(source, ansiSource))
        unreachable.push_back(source);
    if (!AnsiPathOfNewFile(target, ansiTarget))
        unreachable.push_back(target);
    if (!unreachable.empty()) {
        ShowUnreachablePaths(m_hWnd, unreachable);
        return;
    }
    const int handle = CONVERTDLL_InitDllMange(ansiSource.c_str(), ansiTarget.c_str());
    // Only a positive handle counts as opened; no handle is stored otherwise.
    if (handle <= 0) {
        ShowFailure();
        return;
    }
    // Stored before registering, so DetachConverter can release the callback if either following
    // call fails.
    converterHandle = handle;
    // The callback's user value is this window, so reports come back as posts to
    // OnConvertProgress; the converter gets the packed cut times and the recording's end.
    if (CONVERTDLL_RegisterCovInfoCallBack(handle, m_hWnd, &CDlgAvi::ConvertProgressCallback) != 0 ||
        CONVERTDLL_ConvertH264ToAVI(handle, 0, 0, PackTime(cutStart), PackTime(cutEnd), PackTime(recordedEnd)) !=
            0) {
        DetachConverter();
        ShowFailure();
        return;
    }
    // From here reports are accepted, the bar restarts at 0 and START stays disabled until a
    // failure.
    m_converting = true;
    progress.SendMessage(PBM_SETPOS, 0);
    progress.ShowWindow(SW_SHOW);
    SetStartEnabled(false);
}

void CDlgAvi::OnConvertProgress(Message& m)
{
    // Reports that were on their way when the conversion was given up.
    if (!m_converting)
        return;
    // Undoes the callback's packing: the sign-extended wParam gives back current, including -1.
    const int current = static_cast<int>(static_cast<INT_PTR>(m.wParam));
    const int total = static_cast<int>(m.lParam);
    int perMille = 0;
    switch (ReadProgress(current, total, perMille)) {
    case ProgressStep::Ignore:
        return;
    case ProgressStep::Move:
        progress.SendMessage(PBM_SETPOS, static_cast<WPARAM>(perMille));
        return;
    case ProgressStep::Finished:
        progress.SendMessage(PBM_SETPOS, static_cast<WPARAM>(perMille));
        // The handle's last report: START stays disabled, the file is done.
        DetachConverter();
        ::MessageBoxW(m_hWnd, Text(IDS_CONVERSION_FINISHED).c_str(), L"", MB_OK);
        return;
    case ProgressStep::Failed:
        DetachConverter();
        // The bar is reset before the failure box, which also re-enables START.
        progress.SendMessage(PBM_SETPOS, 0);
        ShowFailure();
        return;
    }
}

void CDlgAvi::ShowFailure()
{
    // Re-enabled first so the user can retry once the box is dismissed.
    SetStartEnabled(true);
    ::MessageBoxW(m_hWnd, Text(IDS_CONVERSION_FAILED).c_str(), L"", MB_OK | MB_ICONEXCLAMATION);
}

void CDlgAvi::SetStartEnabled(bool enabled)
{
    HWND start = GetDlgItem(IDC_AVI_START);
    // Focus moves to the next control before disabling, so it does not stay on a disabled button.
    if (!enabled && ::GetFocus() == start)
        SendMessage(WM_NEXTDLGCTL, 0, FALSE);
    ::EnableWindow(start, enabled);
}

void CDlgAvi::DetachConverter()
{
    // Cleared even without a handle, so stray reports are dropped in every case.
    m_converting = false;
    if (converterHandle == 0)
        return;
    // Returns once no callback of the handle runs or will run; the
    // callback only posts, so this wait is short.
    CONVERTDLL_RegisterCovInfoCallBack(converterHandle, nullptr, nullptr);
    // 0 marks no handle, so later calls return early.
    converterHandle = 0;
}

void CDlgAvi::OnClose(Message& m)
{
    DetachConverter();
    // Detaches before the window closes; handled stays false so the message is not consumed here.
    m.handled = false;
}

void CDlgAvi::OnDestroy(Message& m)
{
    // Detaches again on destruction; after an earlier call this only clears the flag, since the
    // handle is already 0.
    DetachConverter();
    m.handled = false;
}

INT_PTR RunAviExportDialog(CWnd* owner, const std::wstring& sourcePath, const std::wstring& parseName)
{
    // The dialog lives on the stack, so its destructor detaches the converter once DoModal
    // returns.
    CDlgAvi dlg(sourcePath, parseName);
    return dlg.DoModal(owner);
}
