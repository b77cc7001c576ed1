// A settings file the program cannot write, as a user's read-only copy of
// the program has it: a read-only config.ini, or a folder standing where
// config.ini should be. Made for one test and undone when it goes.
#pragma once

#include <string>

class UnwritableConfig {
public:
    enum Kind { ReadOnlyFile, FolderInItsPlace };

    // The read-only file holds `text`.
    UnwritableConfig(const std::wstring& path, Kind kind, const std::string& text = std::string());
    ~UnwritableConfig();
    UnwritableConfig(const UnwritableConfig&) = delete;
    UnwritableConfig& operator=(const UnwritableConfig&) = delete;

    // False when it could not be made.
    bool Made() const { return m_made; }
    // What a reader finds there now: the file's bytes, "<folder>" for the
    // folder, "<missing>" when there is nothing.
    std::string Contents() const;
    static const char* Name(Kind kind);

private:
    std::wstring m_path;
    Kind m_kind;
    bool m_made = false;
};
