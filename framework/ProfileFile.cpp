#include "ProfileFile.h"

#include <windows.h>

#include <cstring>

ProfileReplaceHook g_profileBeforeReplace = nullptr;

namespace {

const int kReplaceAttempts = 5;
const DWORD kReplaceRetryMs = 20;

template <class Char>
using Text = std::basic_string<Char>;

template <class Char>
Text<Char> Widen(const char* ascii)
{
    // Section and key names and the values are plain ASCII.
    Text<Char> out;
    for (; *ascii; ++ascii)
        out += static_cast<Char>(static_cast<unsigned char>(*ascii));
    return out;
}

template <class Char>
bool IsBlank(Char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

template <class Char>
Text<Char> Trimmed(const Text<Char>& s, size_t from, size_t to)
{
    while (from < to && IsBlank(s[from]))
        ++from;
    while (to > from && IsBlank(s[to - 1]))
        --to;
    return s.substr(from, to - from);
}

template <class Char>
Char Lower(Char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

template <class Char>
bool SameName(const Text<Char>& a, const Text<Char>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// One line of the file: its text without the line end, and the line end.
template <class Char>
struct Line {
    Text<Char> body;
    Text<Char> end;
};

template <class Char>
std::vector<Line<Char>> SplitLines(const Text<Char>& text)
{
    std::vector<Line<Char>> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t nl = text.find(static_cast<Char>('\n'), at);
        size_t next = nl == Text<Char>::npos ? text.size() : nl + 1;
        size_t bodyEnd = nl == Text<Char>::npos ? text.size() : nl;
        if (bodyEnd > at && text[bodyEnd - 1] == '\r')
            --bodyEnd;
        lines.push_back({text.substr(at, bodyEnd - at), text.substr(bodyEnd, next - bodyEnd)});
        at = next;
    }
    return lines;
}

// The section a line opens ("[name]", blanks around), or false.
template <class Char>
bool SectionName(const Text<Char>& body, Text<Char>& name)
{
    size_t open = 0;
    while (open < body.size() && IsBlank(body[open]))
        ++open;
    if (open == body.size() || body[open] != '[')
        return false;
    size_t close = body.find(static_cast<Char>(']'), open + 1);
    if (close == Text<Char>::npos)
        close = body.size();
    name = Trimmed(body, open + 1, close);
    return true;
}

// The key of a "key=value" line, or false.
template <class Char>
bool KeyName(const Text<Char>& body, Text<Char>& name)
{
    size_t eq = body.find(static_cast<Char>('='));
    if (eq == Text<Char>::npos)
        return false;
    name = Trimmed(body, 0, eq);
    return true;
}

template <class Char>
void SetValue(std::vector<Line<Char>>& lines, const Text<Char>& eol, const ProfileValue& v)
{
    const Text<Char> section = Widen<Char>(v.section);
    const Text<Char> key = Widen<Char>(v.key);
    const Text<Char> value = Widen<Char>(v.value.c_str());

    // The first section of that name: from its header to the next header.
    size_t header = lines.size();
    Text<Char> name;
    for (size_t i = 0; i < lines.size(); ++i)
        if (SectionName(lines[i].body, name) && SameName(name, section)) {
            header = i;
            break;
        }
    if (header == lines.size()) {
        if (!lines.empty() && lines.back().end.empty())
            lines.back().end = eol;
        lines.push_back({Widen<Char>("[") + section + Widen<Char>("]"), eol});
        lines.push_back({key + Widen<Char>("=") + value, eol});
        return;
    }
    size_t last = header;  // the section's last line that is not blank
    for (size_t i = header + 1; i < lines.size() && !SectionName(lines[i].body, name); ++i) {
        if (KeyName(lines[i].body, name) && SameName(name, key)) {
            lines[i].body = name + Widen<Char>("=") + value;
            return;
        }
        if (!Trimmed(lines[i].body, 0, lines[i].body.size()).empty())
            last = i;
    }
    if (lines[last].end.empty())
        lines[last].end = eol;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last) + 1, Line<Char>{key + Widen<Char>("=") + value, eol});
}

template <class Char>
Text<Char> WithValues(const Text<Char>& text, const std::vector<ProfileValue>& values)
{
    std::vector<Line<Char>> lines = SplitLines(text);
    // New lines end as the file's first line does; CR LF in a new file.
    Text<Char> eol = Widen<Char>("\r\n");
    if (!lines.empty() && !lines.front().end.empty())
        eol = lines.front().end;
    for (const ProfileValue& v : values)
        SetValue(lines, eol, v);
    Text<Char> out;
    for (const Line<Char>& line : lines)
        out += line.body + line.end;
    return out;
}

// The file's bytes; an empty text when it does not exist. False when it
// exists but cannot be read (then it must not be written over).
bool ReadWhole(const std::wstring& path, std::string& bytes)
{
    bytes.clear();
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND;
    }
    bool ok = true;
    char buffer[4096];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    ::CloseHandle(file);
    return ok;
}

bool IsUtf16(const std::string& bytes)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xFE;
}

bool StartsUtf8(const std::string& bytes)
{
    return bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
}

// The new bytes of the file, in the file's own encoding.
std::string NewBytes(const std::string& bytes, const std::vector<ProfileValue>& values)
{
    if (StartsUtf8(bytes))
        return bytes.substr(0, 3) + WithProfileValues(bytes.substr(3), values);
    if (!IsUtf16(bytes))
        return WithProfileValues(bytes, values);
    std::wstring text((bytes.size() - 2) / 2, L'\0');
    if (!text.empty())
        std::memcpy(&text[0], bytes.data() + 2, text.size() * 2);
    text = WithProfileValues(text, values);
    std::string out = bytes.substr(0, 2);
    out.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    return out;
}

bool WriteAndFlush(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = bytes.empty() ||
              (::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
               written == bytes.size());
    ok = ::FlushFileBuffers(file) && ok;
    ::CloseHandle(file);
    return ok;
}

}  // namespace

std::string WithProfileValues(const std::string& text, const std::vector<ProfileValue>& values)
{
    return WithValues(text, values);
}

std::wstring WithProfileValues(const std::wstring& text, const std::vector<ProfileValue>& values)
{
    return WithValues(text, values);
}

bool WriteProfileValues(const std::wstring& path, const std::vector<ProfileValue>& values)
{
    std::string bytes;
    if (!ReadWhole(path, bytes))
        return false;
    const std::string newBytes = NewBytes(bytes, values);
    if (newBytes == bytes)
        return true;  // nothing changes: the file is left alone
    // A file marked read-only is not replaced. Windows refuses the replace
    // itself; where a system would let it through, the mark is kept all
    // the same.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    const std::wstring written = path + L".new";
    if (!WriteAndFlush(written, newBytes)) {
        ::DeleteFileW(written.c_str());
        return false;
    }
    if (g_profileBeforeReplace && !g_profileBeforeReplace(written, path))
        return false;
    // A program that holds the file open a moment (a scanner, an editor
    // reading it) is waited for a little.
    for (int attempt = 0;; ++attempt) {
        if (::MoveFileExW(written.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = ::GetLastError();
        if (attempt == kReplaceAttempts - 1 || (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED))
            break;
        ::Sleep(kReplaceRetryMs);
    }
    ::DeleteFileW(written.c_str());
    return false;
}
