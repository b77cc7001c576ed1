/*
 * Builds the not-saved notice from two language strings around the folder and shows it in an
 * exclamation box; the second string depends on whether a restart was withheld.
 */
#include "app/SettingNotSaved.h"

#include "AppSettings.h"
#include "LanguageHolder.h"
#include "StringIds.h"

std::wstring SettingNotSavedText(const std::wstring& folder, bool restartWithheld)
{
    const std::wstring what = CurrentText(IDS_CONFIG_NOT_WRITTEN);
    const std::wstring then = CurrentText(restartWithheld ? IDS_MAP_NOT_RESTARTED : IDS_SETTING_FOR_THIS_RUN);
    return what + L"\r\n" + folder + L"\r\n\r\n" + then;
}

void ShowSettingNotSaved(HWND owner, bool restartWithheld)
{
    ::MessageBoxW(owner, SettingNotSavedText(g_Settings.programFolder, restartWithheld).c_str(), L"",
                  MB_OK | MB_ICONEXCLAMATION);
}
