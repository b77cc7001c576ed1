/*
 * Keeps a process-wide restart flag and starts a new copy of the running executable.
 * RestartForMapProvider sets the flag, then asks the main window to close. StartFreshCopy finds
 * the executable's path, builds a quoted command line, and starts the copy without waiting for it.
 */
#include "app/Relaunch.h"

#include <windows.h>

#include <vector>

namespace {
bool g_relaunchOnExit = false;
}

void SetRelaunchOnExit(bool on)
{
    g_relaunchOnExit = on;
}

bool RelaunchOnExit()
{
    return g_relaunchOnExit;
}

void RestartForMapProvider(HWND mainWindow)
{
    SetRelaunchOnExit(true);
    // With a null window the flag is still set, but nothing is asked to close.
    if (mainWindow)
        ::PostMessageW(mainWindow, WM_CLOSE, 0, 0);
}

std::wstring RelaunchCommandLine(const std::wstring& exePath, const std::wstring& searchRoot)
{
    std::wstring command = L"\"" + exePath + L"\"";
    if (searchRoot.empty())
        return command;
    // A backslash before the closing quote would escape it: double it.
    const std::wstring tail = searchRoot.back() == L'\\' ? L"\\" : L"";
    return command + L" \"" + searchRoot + tail + L"\"";
}

bool StartFreshCopy(const std::wstring& searchRoot)
{
    std::vector<wchar_t> path(32768);
    DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A result equal to the buffer size means the path was cut short.
    if (n == 0 || n >= path.size())
        return false;
    std::vector<wchar_t> longPath(32768);
    DWORD m = ::GetLongPathNameW(path.data(), longPath.data(), static_cast<DWORD>(longPath.size()));
    // Falls back to the path as returned when the long form cannot be had.
    std::wstring exe = (m > 0 && m < longPath.size()) ? longPath.data() : path.data();

    // Quoted and with the application named, so a folder with blanks in its
    // name cannot start another program.
    std::wstring cmd = RelaunchCommandLine(exe, searchRoot);
    // CreateProcessW may write into its command line, so it gets a writable copy.
    std::vector<wchar_t> cmdBuf(cmd.begin(), cmd.end());
    cmdBuf.push_back(L'\0');
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessW(exe.c_str(), cmdBuf.data(), nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE, nullptr,
                          nullptr, &si, &pi))
        return false;
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return true;
}
