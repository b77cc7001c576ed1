// Writing values into a profile (INI) file without ever leaving a part of
// it on disk: the whole new text is written beside the file and put in its
// place in one step, so that a program stopped at any moment (killed, power
// cut) leaves either the old file or the new one, every section of it.
//
// The text keeps its form: every line but the one of a changed key stays as
// it is (comments, blank lines, spacing, order, line ends, an ANSI, UTF-8
// or UTF-16 file). A changed key keeps its line and its spelling; a new key
// goes after the last line of its section, a new section at the end.
// Sections and keys match without regard to case and to blanks around them;
// the first section of a name is the one read, and so the one written.
#pragma once

#include <string>
#include <vector>

struct ProfileValue {
    const char* section;
    const char* key;
    std::string value;
};

// The text with the values set (plain functions, for tests).
std::string WithProfileValues(const std::string& text, const std::vector<ProfileValue>& values);
std::wstring WithProfileValues(const std::wstring& text, const std::vector<ProfileValue>& values);

// Sets the values in the file at `path` (created when missing): reads it
// whole and, when that changes it, writes the new text to `path` + ".new" beside it, flushes that to
// disk and moves it over the file (waiting a little for a program that
// holds the file a moment). False when the file could not be read, is
// marked read-only, or the new text could not be written or moved; the file
// is then as it was. A ".new" left by a save that was stopped is simply
// written over.
bool WriteProfileValues(const std::wstring& path, const std::vector<ProfileValue>& values);

// Test seam: called with the written temporary file and the target between
// writing and replacing; a false result stops the save there, as a program
// stopped at that moment would.
using ProfileReplaceHook = bool (*)(const std::wstring& written, const std::wstring& target);
extern ProfileReplaceHook g_profileBeforeReplace;
