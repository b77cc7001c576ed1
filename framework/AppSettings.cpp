/*
 * Holds the player's global settings block and keeps its values in config.ini beside the program.
 * Load reads the program folder's file and a per-user file under application data. A language
 * value found in the per-user file is copied into the program file, and the per-user file is
 * deleted only after that copy is stored. Reads use the system's profile-string calls and saves go
 * through WriteProfileValues, both on the same path. SetProgramFolder must run before Load or any
 * save, because ConfigPath is built from programFolder.
 */
#include "AppSettings.h"

#include "AnsiPath.h"
#include "ProfileFile.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstdlib>
#include <cwchar>

AppSettings g_Settings;

// A stored 1, 2 or 3 is returned at once and leaves gpsFix untouched; any other stored value falls
// through to the system id. For example, lanSelect 0 with an id outside the four listed yields
// English and sets gpsFix to 0, while lanSelect 7 with that id yields English and keeps gpsFix.
UiLanguage ChooseStartupLanguage(int lanSelect, unsigned systemLangId, int& gpsFix)
{
    switch (lanSelect) {
    case 1: return UiLanguage::Simplified;
    case 2: return UiLanguage::Traditional;
    case 3: return UiLanguage::English;
    default: break;
    }
    if (systemLangId == 0x0404 || systemLangId == 0x0C04)
        return UiLanguage::Traditional;
    if (systemLangId == 0x0804 || systemLangId == 0x1004)
        return UiLanguage::Simplified;
    if (lanSelect == 0)
        gpsFix = 0;
    return UiLanguage::English;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(0, slash);
}

std::wstring FolderOf(const std::wstring& path)
{
    size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? path : path.substr(0, slash);
}

std::string AnsiProgramPath()
{
    // A folder the code page cannot spell goes by its short name, so that
    // config.ini and the icon beside the program are found there too.
    wchar_t wide[1024] = {};
    DWORD n = ::GetModuleFileNameW(nullptr, wide, 1024);
    std::string path;
    if (n > 0 && n < 1024 && AnsiPath(std::wstring(wide, n), path))
        return path;
    char ansi[512] = {};
    n = ::GetModuleFileNameA(nullptr, ansi, sizeof ansi);
    return std::string(ansi, n < sizeof ansi ? n : sizeof ansi - 1);
}

void AppSettings::SetProgramFolder()
{
    wchar_t path[1024] = {};
    DWORD n = ::GetModuleFileNameW(nullptr, path, 1024);
    // A cut-off path (n of 1024) or a failed call (n of 0) becomes an empty string, so
    // programFolder is then empty rather than a truncated folder.
    programFolder = FolderOf(std::wstring(path, n < 1024 ? n : 0));
}

std::wstring AppSettings::ConfigPath() const
{
    return programFolder + L"\\config.ini";
}

std::wstring AppSettings::UserConfigPath()
{
    wchar_t appData[MAX_PATH] = {};
    if (!::SHGetSpecialFolderPathW(nullptr, appData, CSIDL_APPDATA, FALSE))
        return std::wstring();
    return std::wstring(appData) + L"\\MERIDOXANT\\config.ini";
}

namespace {

int ReadInt(const std::wstring& file, const wchar_t* section, const wchar_t* key, const wchar_t* def)
{
    wchar_t buf[260] = {};
    ::GetPrivateProfileStringW(section, key, def, buf, 260, file.c_str());
    return static_cast<int>(std::wcstol(buf, nullptr, 10));
}

std::string Decimal(int value)
{
    char buf[16];
    wsprintfA(buf, "%d", value);
    return buf;
}

}  // namespace

void AppSettings::Load()
{
    LoadFrom(ConfigPath(), UserConfigPath());
}

void AppSettings::LoadFrom(const std::wstring& programIni, const std::wstring& userIni)
{
    bool fromUser = false;
    if (!userIni.empty() && ::PathFileExistsW(userIni.c_str())) {
        // The per-user value moves into the program's file; the old file goes
        // only once its value was read and stored there, so it is never lost.
        wchar_t buf[260] = {};
        DWORD n = ::GetPrivateProfileStringW(L"LANGUAGE", L"LAN_SELECT", L"", buf, 260, userIni.c_str());
        // An empty or missing value counts as absent: the per-user file is then left in place, and
        // the program file's value is read below.
        if (n > 0) {
            lanSelect = static_cast<int>(std::wcstol(buf, nullptr, 10));
            fromUser = true;
            // If this write fails, the value read is still used for this run, and the per-user
            // file stays for the next Load.
            if (WriteProfileValues(programIni, {{"LANGUAGE", "LAN_SELECT", Decimal(lanSelect)}}))
                ::DeleteFileW(userIni.c_str());
        }
    }
    if (!fromUser)
        lanSelect = ReadInt(programIni, L"LANGUAGE", L"LAN_SELECT", L"0");
    bkColor = ReadInt(programIni, L"BKGROUND", L"BK_COLOR", L"0");
    gpsFix = ReadInt(programIni, L"GPSFIX", L"FIX", L"1");
    mapSelect = ReadInt(programIni, L"MAP", L"MAP_SELECT", L"0");
}

bool AppSettings::SaveLanguage() const
{
    return WriteProfileValues(ConfigPath(), {{"LANGUAGE", "LAN_SELECT", Decimal(lanSelect)},
                                             {"GPSFIX", "FIX", Decimal(gpsFix)}});
}

bool AppSettings::SaveMapSelect(const char* value) const
{
    return WriteProfileValues(ConfigPath(), {{"MAP", "MAP_SELECT", value ? value : "0"}});
}
