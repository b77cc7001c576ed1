/*
 * Opens the program's main dialog for a test and closes it again, while keeping g_Settings in step
 * with it.
 */
#include "testing/MainDialogFixture.h"

#include "AppSettings.h"
#include "WinApp.h"

#include <commctrl.h>

CTORQUELIANDlg* OpenMainDialog(const std::function<void(CTORQUELIANDlg&)>& beforeCreate)
{
    InitRichEdit2();
    INITCOMMONCONTROLSEX icc = {8, 0xFF};
    InitCommonControlsEx(&icc);
    auto* dlg = new CTORQUELIANDlg;
    // Set before Create, so code that runs during creation finds the dialog; a failed Create
    // deletes it and clears the pointer again.
    g_Settings.mainDlg = dlg;
    if (beforeCreate)
        beforeCreate(*dlg);
    if (!dlg->Create(nullptr)) {
        delete dlg;
        g_Settings.mainDlg = nullptr;
        return nullptr;
    }
    dlg->ShowWindow(SW_SHOW);
    return dlg;
}

void CloseMainDialog(CTORQUELIANDlg* dlg)
{
    // Also clears the search root and deletes the config file, so the next test starts from
    // nothing.
    delete dlg;
    g_Settings.mainDlg = nullptr;
    g_Settings.searchRoot.clear();
    DeleteFileW(g_Settings.ConfigPath().c_str());
}
