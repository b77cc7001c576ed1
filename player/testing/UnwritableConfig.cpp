/*
 * Puts a config file the program cannot write at a path for one test, and removes it again in the
 * destructor. The file is either a read-only file holding given text, or a folder standing in its
 * place. Contents reports what a reader would now find there.
 */
#include "testing/UnwritableConfig.h"

#include <windows.h>

UnwritableConfig::UnwritableConfig(const std::wstring& path, Kind kind, const std::string& text)
    : m_path(path), m_kind(kind)
{
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(path.c_str());
    if (kind == FolderInItsPlace) {
        // Made() is true only when the folder was actually created.
        m_made = ::CreateDirectoryW(path.c_str(), nullptr) != 0;
        return;
    }
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    // Empty text writes nothing and still counts as written.
    const bool wrote = text.empty() || (::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written,
                                                    nullptr) &&
                                        written == text.size());
    ::CloseHandle(file);
    // The read-only flag is set last, after the handle is closed, and only when the write
    // succeeded.
    m_made = wrote && ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
}

UnwritableConfig::~UnwritableConfig()
{
    if (m_kind == FolderInItsPlace) {
        ::RemoveDirectoryW(m_path.c_str());
        return;
    }
    ::SetFileAttributesW(m_path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(m_path.c_str());
}

std::string UnwritableConfig::Contents() const
{
    const DWORD attributes = ::GetFileAttributesW(m_path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return "<missing>";
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return "<folder>";
    std::string bytes;
    HANDLE file = ::CreateFileW(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<unreadable>";
    char buffer[1024];
    DWORD got = 0;
    // Reads until ReadFile fails or returns 0 bytes, which marks the end of the file.
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    ::CloseHandle(file);
    return bytes;
}

const char* UnwritableConfig::Name(Kind kind)
{
    return kind == FolderInItsPlace ? "a folder named config.ini" : "a read-only config.ini";
}
