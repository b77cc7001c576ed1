/*
 * Checks the settings rules against real files in one fixed folder under the system temp
 * directory. It covers the start-up language choice for stored values and system ids, and
 * FolderOf's cut at the last backslash. It also checks defaults for missing keys, round trips
 * through both save methods, and the move of a per-user language value into the program file. Each
 * file-based test first deletes or rewrites config.ini, so it does not depend on what an earlier
 * run left there.
 */
#include "AppSettings.h"

#include "WString.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

namespace {

std::wstring TempDir()
{
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    std::wstring d = std::wstring(dir) + L"zarv_settings_test";
    CreateDirectoryW(d.c_str(), nullptr);
    return d;
}

void Put(const std::wstring& path, const char* text)
{
    // CREATE_ALWAYS truncates any earlier file, so each Put sets the file's whole content.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, text, static_cast<DWORD>(strlen(text)), &written, nullptr);
    CloseHandle(file);
}

std::string Read(const std::wstring& file, const char* section, const char* key)
{
    const std::wstring s(section, section + strlen(section)), k(key, key + strlen(key));
    wchar_t buf[64] = {};
    GetPrivateProfileStringW(s.c_str(), k.c_str(), L"<none>", buf, 64, file.c_str());
    return CString(buf).ToUtf8();
}

}  // namespace

TEST(AppSettings, StartupLanguageRules)
{
    struct Case {
        int lanSelect;
        unsigned langId;
        UiLanguage expected;
        int gpsFixAfter;  // gpsFix starts at 1
    } cases[] = {
        {1, 0x0409, UiLanguage::Simplified, 1},
        {2, 0x0804, UiLanguage::Traditional, 1},
        {3, 0x0404, UiLanguage::English, 1},
        {0, 0x0404, UiLanguage::Traditional, 1},
        {0, 0x0C04, UiLanguage::Traditional, 1},
        {0, 0x0804, UiLanguage::Simplified, 1},
        {0, 0x1004, UiLanguage::Simplified, 1},
        {0, 0x0409, UiLanguage::English, 0},
        {7, 0x0409, UiLanguage::English, 1},
        {-1, 0x0407, UiLanguage::English, 1},
    };
    for (const Case& c : cases) {
        // fix starts at 1 for each case, so a clearing to 0 shows only for the case that caused
        // it.
        int fix = 1;
        EXPECT_EQ(ChooseStartupLanguage(c.lanSelect, c.langId, fix), c.expected) << c.lanSelect << " " << c.langId;
        EXPECT_EQ(fix, c.gpsFixAfter) << c.lanSelect << " " << c.langId;
    }
}

TEST(AppSettings, FolderOfCutsAtTheLastBackslash)
{
    EXPECT_EQ(FolderOf("C:\\Program Files\\Zarv\\Zarv Player.exe"), "C:\\Program Files\\Zarv");
    EXPECT_EQ(FolderOf("player.exe"), "player.exe");
}

TEST(AppSettings, ConfigFileRoundTripsAndMissingKeysTakeDefaults)
{
    std::wstring dir = TempDir();
    std::wstring ini = dir + L"\\config.ini";
    DeleteFileW(ini.c_str());

    AppSettings s;
    s.programFolder = dir;
    // The user path names a file that does not exist, and the program file was deleted above, so
    // every field takes its default.
    s.LoadFrom(ini, dir + L"\\no-such-user.ini");
    EXPECT_EQ(s.lanSelect, 0);
    EXPECT_EQ(s.bkColor, 0);
    EXPECT_EQ(s.gpsFix, 1);
    EXPECT_EQ(s.mapSelect, 0);

    s.lanSelect = 3;
    s.gpsFix = 0;
    s.SaveLanguage();
    s.SaveMapSelect("3");
    EXPECT_EQ(Read(ini, "LANGUAGE", "LAN_SELECT"), "3");
    EXPECT_EQ(Read(ini, "GPSFIX", "FIX"), "0");
    EXPECT_EQ(Read(ini, "BKGROUND", "BK_COLOR"), "<none>");  // never written

    AppSettings t;
    // This key is written directly, not through a save method, to show that loading also reads
    // keys that neither save touches.
    WritePrivateProfileStringW(L"BKGROUND", L"BK_COLOR", L"1", ini.c_str());
    t.LoadFrom(ini, L"");
    EXPECT_EQ(t.lanSelect, 3);
    EXPECT_EQ(t.gpsFix, 0);
    EXPECT_EQ(t.mapSelect, 3);
    EXPECT_EQ(t.bkColor, 1);

    // Text that is not a number reads as 0.
    Put(ini, "[MAP]\r\nMAP_SELECT=abc\r\n[GPSFIX]\r\nFIX=x\r\n");
    t.LoadFrom(ini, L"");
    EXPECT_EQ(t.mapSelect, 0);
    // gpsFix is 0 here because of the unparsable x, not the earlier saved 0, since Put replaced
    // the whole file.
    EXPECT_EQ(t.gpsFix, 0);
    DeleteFileW(ini.c_str());
}

TEST(AppSettings, PerUserLanguageMovesIntoTheProgramFile)
{
    std::wstring dir = TempDir();
    std::wstring ini = dir + L"\\config.ini";
    std::wstring user = dir + L"\\user.ini";
    Put(ini, "[LANGUAGE]\r\nLAN_SELECT=1\r\n");
    Put(user, "[LANGUAGE]\r\nLAN_SELECT=2\r\n");

    AppSettings s;
    s.LoadFrom(ini, user);
    EXPECT_EQ(s.lanSelect, 2);
    EXPECT_FALSE(GetFileAttributesW(user.c_str()) != INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Read(ini, "LANGUAGE", "LAN_SELECT"), "2");
    DeleteFileW(ini.c_str());
}

TEST(AppSettings, PerUserFileWithoutAValueIsKept)
{
    std::wstring dir = TempDir();
    std::wstring ini = dir + L"\\config.ini";
    std::wstring user = dir + L"\\user.ini";
    Put(ini, "[LANGUAGE]\r\nLAN_SELECT=3\r\n");
    Put(user, "[OTHER]\r\nX=1\r\n");

    AppSettings s;
    s.LoadFrom(ini, user);
    EXPECT_EQ(s.lanSelect, 3);  // the saved choice is not overwritten with 0
    EXPECT_TRUE(GetFileAttributesW(user.c_str()) != INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Read(ini, "LANGUAGE", "LAN_SELECT"), "3");
    DeleteFileW(user.c_str());
    DeleteFileW(ini.c_str());
}
