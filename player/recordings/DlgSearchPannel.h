// The search panel at the top left of the main dialog: the storage path
// with its "..." chooser, the record type, the date picker and the
// language. Choosing a path searches it; choosing a type filters the
// recording list; choosing a language relabels the whole program.
#pragma once

#include "Dialog.h"
#include "recordings/FileRecord.h"
#include "recordings/SearchDate.h"
#include "Gdi.h"
#include "WString.h"
#include "resource.h"

#include <functional>
#include <string>

// The previous / next month buttons are plain push buttons until the
// program's bitmap button is there; swapping means changing this type and
// CDlgSearchPannel::CreateMonthButton (which then loads the button's
// bitmap and tool tip).
using CMonthButton = CWnd;

// What the search panel needs from the rest of the player, set by its
// owner. Each is called where the panel needs it, at once; an empty one is
// skipped.
struct SearchPanelCallbacks {
    // A path was chosen as the search root: the list starts again from its
    // first page.
    std::function<void()> rootChosen;
    // A day search is about to start (before the day is read).
    std::function<void()> daySearchStarts;
    // Search the whole search root for this day.
    std::function<void(const SearchDate& day)> searchDay;
    // The record type chosen (0 timer, 1 alarm, 2 all types).
    std::function<void(int type)> typeChosen;
    // A language was chosen: first the images in it, then (after the
    // panel's own texts) every other text.
    std::function<void()> languageImages;
    std::function<void()> languageTexts;
    // The language the user picked could not be saved: it holds for this
    // run only, and the user is to be told.
    std::function<void()> languageNotSaved;
};

class CDlgSearchPannel : public CDialog {
    DECLARE_MESSAGE_TABLE()

public:
    CDlgSearchPannel();

    CString storagePath;            // shown in the path box
    int typeIndex = kTypeAll;       // 0 timer, 1 alarm, 2 all types
    SearchDate searchDate;          // the day sent with a search
    int dateTimer = -1;             // the 10-second guard's timer, -1 when none
    CMonthButton prevMonth, nextMonth;

    SearchPanelCallbacks callbacks;

    // Each switches the language and saves it: false when config.ini could
    // not be written (the language holds for this run all the same).
    bool SetSimplifiedChinese() { return SwitchLanguage(1, 1); }
    bool SetTraditionalChinese() { return SwitchLanguage(2, 2); }
    bool SetEnglish() { return SwitchLanguage(0, 3); }
    // Relabels the panel in the current language.
    void ApplyLanguage();

    // A chosen path: the search root, shown in the path box and searched
    // from the first page.
    void SearchPath(const std::wstring& path);
    // Sends the picker's day to the recording list, which searches the
    // whole search root.
    void StartDateSearch();
    void ShowStoragePath(const std::wstring& path);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    void OnPaint();
    void OnSize(Message& m);
    void OnCtlColor(Message& m);
    void OnBrowseFolder();
    void OnTypeChanged();
    void OnLanguageChanged();
    void OnGuardedSearch();
    void OnTimer(Message& m);

    // Applies the language and saves the setting: false when the setting
    // could not be saved (the language still applies).
    bool SwitchLanguage(int index, int code);
    bool CreateMonthButton(CMonthButton& button, int id, int bitmapId, const wchar_t* tip);

    CBrush m_brush;
};
