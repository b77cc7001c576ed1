/*
 * Gives the playback page its host callbacks, and each pane its AVI export, as lambdas bound to
 * the main dialog. It also points the language holder at the page.
 */
#include "app/PageWiring.h"

#include "LanguageHolder.h"
#include "app/MainDialog.h"
#include "avi/DlgAvi.h"
#include "vehicle/ScopeDlg.h"

void WirePage(CTORQUELIANDlg& dlg)
{
    CDlgPlayBack& page = dlg.playbackPage;
    if (dlg.language)
        dlg.language->playbackPage = &page;

    PlaybackPageHostCallbacks& c = page.callbacks;
    c.showStreamInfo = [&dlg](const std::wstring& text) { dlg.ShowStreamInfo(text); };
    c.applyScreenLayout = [&dlg] { dlg.ApplyScreenLayout(); };
    c.fileList = [&dlg] { return &dlg.fileList; };
    c.clearCharts = [] { ClearScopeCharts(); };

    // Each pane opens the export dialog with the pane as owner.
    for (CDlgVideo& pane : page.panes)
        pane.callbacks.exportAvi = [](CWnd* owner, const std::wstring& sourcePath, const std::wstring& parseName) {
            RunAviExportDialog(owner, sourcePath, parseName);
        };
}
