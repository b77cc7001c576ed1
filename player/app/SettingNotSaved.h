// The notice that a setting the user chose could not be saved: config.ini
// beside the program cannot be written (a read-only file or folder). The
// choice is kept for this run; a map provider that would need a restart
// does not get one, since the restarted program would read the old value.
#pragma once

#include <windows.h>

#include <string>

// The notice's text in the current language: what could not be written,
// the folder on a line of its own, then what became of the choice.
std::wstring SettingNotSavedText(const std::wstring& folder, bool restartWithheld);

// A message box over owner with that text for the program's folder.
void ShowSettingNotSaved(HWND owner, bool restartWithheld);
