// The recording list's searches: a day, a folder, the removable drives,
// each made by the scan worker (ScanWorker.h) off the window's thread and
// handed back as a posted block, then filtered by the record type and
// shown from the first page.
#include "recordings/DlgFileList.h"

#include "AppSettings.h"
#include "recordings/FolderChooser.h"
#include "LanguageHolder.h"
#include "recordings/ListPages.h"
#include "PostedBlock.h"
#include "recordings/RecordRows.h"
#include "StringIds.h"

#include <shlobj.h>

void CDlgFileList::OnSearchDay(Message& m)
{
    const auto* date = reinterpret_cast<const SearchDate*>(m.wParam);
    if (!date) {
        DeleteAllRows();  // the records stay
        return;
    }
    StartDaySearch(date->year, date->month, date->day);
}

void CDlgFileList::StartDaySearch(int year, int month, int day)
{
    searchDay[0] = static_cast<unsigned char>(year - 2000);
    searchDay[1] = static_cast<unsigned char>(month);
    searchDay[2] = static_cast<unsigned char>(day);
    if (scanBusy) {
        // The path box shows the new root already: search it next.
        m_searchWaiting = true;
        return;
    }
    StartScan(ScanRequest{ScanRequest::Folder, g_Settings.searchRoot});
}

bool CDlgFileList::StartScan(const ScanRequest& request)
{
    if (!m_hWnd)
        return false;
    m_worker.Join();  // the last one has handed its result over and is ending
    scanBusy = 1;
    DeleteAllRows();
    progressBox.SetPos(0);
    if (progressBox.m_hWnd)
        ::SetWindowPos(progressBox.m_hWnd, HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (m_worker.Start(request, m_hWnd))
        return true;
    scanBusy = 0;
    progressBox.ShowWindow(SW_HIDE);
    ShowPage(currentPage);
    return false;
}

void CDlgFileList::OnScanProgress(Message& m)
{
    progressBox.SetPos(static_cast<int>(m.wParam));
}

void CDlgFileList::OnScanDone(Message& m)
{
    std::unique_ptr<ScanResult> result = TakeBlock<ScanResult>(m);
    if (!result) {
        // The worker could not hand its result over: the scan has ended
        // all the same, with the records as they were.
        if (scanBusy && m_worker.HasThread())
            EndLostScan();
        return;
    }
    m_worker.Join();
    if (m_searchWaiting) {
        // This result is of a root no longer asked for.
        m_searchWaiting = false;
        StartScan(ScanRequest{ScanRequest::Folder, g_Settings.searchRoot});
        return;
    }
    scanBusy = 0;
    progressBox.SetPos(100);
    progressBox.ShowWindow(SW_HIDE);
    const bool drives = result->kind == ScanRequest::RemovableDrives;
    if (drives && !result->root.empty())
        g_Settings.searchRoot = result->root;
    allRecords = std::move(result->records);
    ShowFirstPageOfShownList();
    if (drives && allRecords.empty())
        ::MessageBoxW(::GetAncestor(m_hWnd, GA_ROOT), CurrentText(IDS_NO_FILES_FOUND).c_str(), L"", MB_OK | MB_ICONEXCLAMATION);
}

void CDlgFileList::EndLostScan()
{
    m_worker.Join();
    scanBusy = 0;
    progressBox.ShowWindow(SW_HIDE);
    if (m_searchWaiting) {
        m_searchWaiting = false;
        StartScan(ScanRequest{ScanRequest::Folder, g_Settings.searchRoot});
        return;
    }
    ShowFirstPageOfShownList();
    ::MessageBoxW(::GetAncestor(m_hWnd, GA_ROOT), CurrentText(IDS_SEARCH_LOST).c_str(), L"", MB_OK | MB_ICONEXCLAMATION);
}

void CDlgFileList::ApplyTypeFilter(int type)
{
    typeIndex = type;
    if (!scanBusy)
        ShowFirstPageOfShownList();  // a running scan applies it when it ends
}

void CDlgFileList::ShowFirstPageOfShownList()
{
    typeRecords = RecordsOfType(allRecords, typeIndex);
    pageCount = PageCount(ShownRecords().size(), RecordsPerPage());
    ShowPage(1);
}

void CDlgFileList::SearchRemovableDrives()
{
    if (!scanBusy)
        StartScan(ScanRequest{ScanRequest::RemovableDrives, {}});
}

void CDlgFileList::SearchRootAgain()
{
    if (!scanBusy)
        StartScan(ScanRequest{ScanRequest::Folder, g_Settings.searchRoot});
}

void CDlgFileList::OnChooseLocalDir()
{
    std::wstring path;
    if (!ChooseFolder(::GetAncestor(m_hWnd, GA_ROOT), CurrentText(IDS_CHOOSE_PATH).c_str(), BIF_RETURNONLYFSDIRS, path,
                      ChooserStartFolder(g_Settings.searchRoot)))
        return;
    g_Settings.searchRoot = path;
    if (callbacks.searchRootShown)
        callbacks.searchRootShown(path);
}
