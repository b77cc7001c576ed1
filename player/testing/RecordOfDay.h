// A recording's record as the list holds it, made without a file: channel
// `channel` from `start` to `end` (HHMMSS) on 2026-12-10, named as the
// recorder names it in `folder` (which ends with '\'). `prefix` is the
// name's first three characters (a first digit 0 is listed but never
// opened); the name may say other times than the record (nameStart,
// nameEnd; -1: the record's own).
#pragma once

#include "recordings/FileRecord.h"

#include <string>

FileRecord RecordOfDay(int channel, int start, int end, const std::wstring& folder, const wchar_t* prefix = L"100",
                       int nameStart = -1, int nameEnd = -1);
