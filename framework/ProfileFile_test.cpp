/*
 * Tests the profile writer at two levels. The pure text rewrite WithProfileValues is checked
 * against a table of texts before and after. WriteProfileValues is checked on real files in the
 * temp folder, read back through the Windows profile reader, as raw bytes and through AppSettings.
 * Setting g_profileBeforeReplace to StopBeforeReplacing halts a save between writing the ".new"
 * file and replacing, so both files can be captured at that moment; each test sets it back to
 * nullptr and removes the files and folders it made.
 */
#include "ProfileFile.h"

#include "AppSettings.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// GetTempPathW's result ends in a backslash, so the name is appended directly; CreateDirectoryW
// failing because the folder exists is ignored, so reruns reuse it.
std::wstring TestDir(const wchar_t* name)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring dir = std::wstring(temp) + name;
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

// CREATE_ALWAYS truncates an existing file, so each case starts from exactly these bytes; the
// ASSERT leaves only Put, not the calling test.
void Put(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// The file's bytes; "<missing>" when there is none.
std::string Get(const std::wstring& path)
{
    // Full sharing lets this read a file another handle still holds; any open failure (absent,
    // locked, or a folder, which CreateFileW without backup semantics cannot open) reads as
    // "<missing>".
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string bytes;
    char buffer[1024];
    DWORD got = 0;
    // ReadFile reporting zero bytes read marks the end of the file.
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

// The values every text case sets: LAN_SELECT to 3 in LANGUAGE, and the GPSFIX section's key to 0.
const std::vector<ProfileValue> kLanguageSave = {{"LANGUAGE", "LAN_SELECT", "3"}, {"GPSFIX", "FIX", "0"}};

// A file as the program keeps it, every section.
const char kStored[] = "[LANGUAGE]\r\nLAN_SELECT=1\r\n[BKGROUND]\r\nBK_COLOR=1\r\n[GPSFIX]\r\nFIX=1\r\n"
                       "[MAP]\r\nMAP_SELECT=3\r\n";

}  // namespace

TEST(ProfileFile, OnlyTheChangedKeysLinesChange)
{
    // The cases cover an empty text, sections and keys matched despite case and blanks (the
    // changed line is rewritten without blanks but keeps the file's key spelling), whole key names
    // only (FIXED is not the key), a second section of the same name left alone, and keys before
    // any section not counting as in one.
    struct Case {
        const char* name;
        const char* before;
        const char* after;  // with LAN_SELECT=3 and FIX=0 set
    } cases[] = {
        {"no file yet", "", "[LANGUAGE]\r\nLAN_SELECT=3\r\n[GPSFIX]\r\nFIX=0\r\n"},
        {"every section stored", kStored,
         "[LANGUAGE]\r\nLAN_SELECT=3\r\n[BKGROUND]\r\nBK_COLOR=1\r\n[GPSFIX]\r\nFIX=0\r\n[MAP]\r\nMAP_SELECT=3\r\n"},
        {"edited by hand: comments, blanks, spacing and case kept",
         "; settings\r\n[bkground]\r\nbk_color = 1 \r\n\r\n[ Language ]\r\n  lan_select = 2 \r\nOther = x\r\n\r\n"
         "[GPSFIX]\r\nFIX=1",
         "; settings\r\n[bkground]\r\nbk_color = 1 \r\n\r\n[ Language ]\r\nlan_select=3\r\nOther = x\r\n\r\n"
         "[GPSFIX]\r\nFIX=0"},
        {"a missing key goes after its section's last line",
         "[LANGUAGE]\r\nOTHER=1\r\n\r\n[GPSFIX]\r\n[MAP]\r\nMAP_SELECT=0\r\n",
         "[LANGUAGE]\r\nOTHER=1\r\nLAN_SELECT=3\r\n\r\n[GPSFIX]\r\nFIX=0\r\n[MAP]\r\nMAP_SELECT=0\r\n"},
        {"line feeds only, the last line unended", "[MAP]\nMAP_SELECT=0",
         "[MAP]\nMAP_SELECT=0\n[LANGUAGE]\nLAN_SELECT=3\n[GPSFIX]\nFIX=0\n"},
        {"only the first section of a name, only whole key names",
         "[GPSFIX]\r\nFIXED=5\r\nFIX=1\r\n[GPSFIX]\r\nFIX=1\r\n[OTHER]\r\nLAN_SELECT=9\r\n",
         "[GPSFIX]\r\nFIXED=5\r\nFIX=0\r\n[GPSFIX]\r\nFIX=1\r\n[OTHER]\r\nLAN_SELECT=9\r\n[LANGUAGE]\r\nLAN_SELECT=3\r\n"},
        {"lines before any section stay", "x=1\r\nFIX=7\r\n",
         "x=1\r\nFIX=7\r\n[LANGUAGE]\r\nLAN_SELECT=3\r\n[GPSFIX]\r\nFIX=0\r\n"},
    };
    // The text goes in as std::string, so the narrow overload is tested; the case name is reported
    // on failure.
    for (const Case& c : cases)
        EXPECT_EQ(WithProfileValues(std::string(c.before), kLanguageSave), c.after) << c.name;
}

TEST(ProfileFile, TheSystemReadsWhatASaveWroteInEitherEncoding)
{
    // The folder is created if missing; the same config.ini is reused by every case and removed at
    // the end.
    const std::wstring dir = TestDir(L"zarv_profile_test");
    const std::wstring ini = dir + L"\\config.ini";
    // The byte-order mark comes first, so the bytes built from this wide string form a UTF-16
    // file.
    const std::wstring utf16 = std::wstring(L"\xFEFF") + L"; 设置\r\n[MAP]\r\nMAP_SELECT=0\r\n";
    struct Case {
        const char* name;
        std::string before;
    } cases[] = {
        {"no file", ""},
        {"ANSI", kStored},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[MAP]\r\nMAP_SELECT=0\r\n"},
        {"UTF-16", std::string(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2)},
    };
    // The file is deleted first, so the "no file" case has none and every other case starts from
    // its own bytes only.
    for (const Case& c : cases) {
        DeleteFileW(ini.c_str());
        if (!c.before.empty())
            Put(ini, c.before);
        ASSERT_TRUE(WriteProfileValues(ini, {{"MAP", "MAP_SELECT", "3"}, {"LANGUAGE", "LAN_SELECT", "2"}})) << c.name;
        wchar_t map[16] = {}, language[16] = {};
        // The system's own profile reader checks the result, not the writer's parser; the empty
        // default makes a missing key read as "".
        GetPrivateProfileStringW(L"MAP", L"MAP_SELECT", L"", map, 16, ini.c_str());
        GetPrivateProfileStringW(L"LANGUAGE", L"LAN_SELECT", L"", language, 16, ini.c_str());
        EXPECT_STREQ(map, L"3") << c.name;
        EXPECT_STREQ(language, L"2") << c.name;
        // A save that went through leaves no ".new" beside the file.
        EXPECT_EQ(Get(ini + L".new"), "<missing>") << c.name;
    }
    // The UTF-16 file stays UTF-16, its comment whole.
    const std::string bytes = Get(ini);
    // The last case left a UTF-16 file; its bytes are taken as wchar_t, two bytes each on Windows,
    // hence half the count.
    const std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
    EXPECT_EQ(text, std::wstring(L"\xFEFF") + L"; 设置\r\n[MAP]\r\nMAP_SELECT=3\r\n[LANGUAGE]\r\nLAN_SELECT=2\r\n");
    DeleteFileW(ini.c_str());
    RemoveDirectoryW(dir.c_str());
}

namespace {

// What the file held while a save was stopped between writing and replacing.
std::string g_targetWhileStopped, g_writtenWhileStopped;

// Records both files' bytes at the moment between writing and replacing, then returns false so the
// save stops there.
bool StopBeforeReplacing(const std::wstring& written, const std::wstring& target)
{
    g_writtenWhileStopped = Get(written);
    g_targetWhileStopped = Get(target);
    return false;
}

}  // namespace

// The folder name is outside the ANSI code page, so a path handled through narrow text would not
// find the file.
TEST(ProfileFile, ASaveStoppedHalfWayLeavesTheOldSettingsWholeAndTheNextSaveGoesThrough)
{
    // A folder the ANSI code page cannot spell.
    const std::wstring dir = TestDir(L"zarv_profile_\x0436\x10D0\x0B95");
    AppSettings s;
    s.programFolder = dir;
    const std::wstring ini = s.ConfigPath();
    Put(ini, kStored);
    // What a save stopped while writing leaves beside the file.
    Put(ini + L".new", "[LANG");

    s.lanSelect = 3;
    s.gpsFix = 0;
    g_profileBeforeReplace = StopBeforeReplacing;
    // The hook stops the save, so SaveLanguage must report failure.
    EXPECT_FALSE(s.SaveLanguage());
    g_profileBeforeReplace = nullptr;
    EXPECT_EQ(g_targetWhileStopped, kStored);
    // The written file holds the whole new text, all four sections, with none of the stale ".new"
    // bytes.
    EXPECT_EQ(g_writtenWhileStopped,
              "[LANGUAGE]\r\nLAN_SELECT=3\r\n[BKGROUND]\r\nBK_COLOR=1\r\n[GPSFIX]\r\nFIX=0\r\n[MAP]\r\nMAP_SELECT=3\r\n");
    // After the failed save the target still holds the old bytes.
    EXPECT_EQ(Get(ini), kStored);

    // The next start reads every setting as it was.
    AppSettings next;
    next.programFolder = dir;
    // A fresh AppSettings reads the untouched file, so every setting keeps its old value.
    next.Load();
    EXPECT_EQ(next.lanSelect, 1);
    EXPECT_EQ(next.bkColor, 1);
    EXPECT_EQ(next.gpsFix, 1);
    EXPECT_EQ(next.mapSelect, 3);

    // Its save goes through over what the stopped one left.
    next.lanSelect = 2;
    EXPECT_TRUE(next.SaveLanguage());
    EXPECT_TRUE(next.SaveMapSelect("0"));
    // Both saves changed only their own keys; the other sections keep their values.
    EXPECT_EQ(Get(ini), "[LANGUAGE]\r\nLAN_SELECT=2\r\n[BKGROUND]\r\nBK_COLOR=1\r\n[GPSFIX]\r\nFIX=1\r\n[MAP]\r\nMAP_SELECT=0\r\n");
    EXPECT_EQ(Get(ini + L".new"), "<missing>");

    // A save that changes nothing writes nothing.
    g_profileBeforeReplace = StopBeforeReplacing;
    // The hook would make the save fail if it reached the replace step; success with no ".new"
    // left shows that nothing was written, since lanSelect already holds the stored 2.
    EXPECT_TRUE(next.SaveLanguage());
    g_profileBeforeReplace = nullptr;
    EXPECT_EQ(Get(ini + L".new"), "<missing>");
    DeleteFileW(ini.c_str());
    RemoveDirectoryW(dir.c_str());
}

TEST(ProfileFile, AFileThatCannotBeReadIsNotWrittenOver)
{
    const std::wstring dir = TestDir(L"zarv_profile_locked");
    const std::wstring ini = dir + L"\\config.ini";
    Put(ini, kStored);
    // Held by another program that lets no one read it.
    HANDLE held = CreateFileW(ini.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WriteProfileValues(ini, kLanguageSave));
    CloseHandle(held);
    // Once the handle is closed, the file still holds its old bytes.
    EXPECT_EQ(Get(ini), kStored);
    DeleteFileW(ini.c_str());
    // Removes a ".new" in case one was left, so the folder can be removed.
    DeleteFileW((ini + L".new").c_str());
    RemoveDirectoryW(dir.c_str());
}

TEST(ProfileFile, AReadOnlyFileOrAFolderInItsPlaceFailsTheSaveAndLeavesNothingBehind)
{
    const std::wstring dir = TestDir(L"zarv_profile_read_only");
    const std::wstring ini = dir + L"\\config.ini";
    struct Case {
        const char* what;
        bool folder;  // a folder named config.ini, else a read-only file
    } cases[] = {{"read-only file", false}, {"folder in its place", true}};
    for (const Case& c : cases) {
        if (c.folder) {
            // A folder named config.ini stands where the file would be.
            ASSERT_TRUE(CreateDirectoryW(ini.c_str(), nullptr)) << c.what;
        } else {
            Put(ini, kStored);
            ASSERT_TRUE(SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_READONLY)) << c.what;
        }
        EXPECT_FALSE(WriteProfileValues(ini, kLanguageSave)) << c.what;
        // Neither failure leaves a ".new" file beside the target.
        EXPECT_EQ(Get(ini + L".new"), "<missing>") << c.what;
        if (c.folder) {
            EXPECT_NE(GetFileAttributesW(ini.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u) << c.what;
            // RemoveDirectoryW succeeds only on an empty folder, so this also shows that nothing
            // was written inside it.
            EXPECT_TRUE(RemoveDirectoryW(ini.c_str())) << c.what;
        } else {
            EXPECT_EQ(Get(ini), kStored) << c.what;
            // A read-only file cannot be deleted, so the attribute is cleared first.
            SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(ini.c_str());
        }
    }
    RemoveDirectoryW(dir.c_str());
}
