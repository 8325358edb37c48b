#pragma once
// The size and date cells of the file list.
#include <windows.h>

#include <string>

namespace viewer {

// Whole kilobytes plus one, right-aligned in 8 characters (more when it needs them), then "KB".
std::wstring SizeCell(ULONGLONG size);

// The local time of a file's last change as "yy/mm/dd hh:nn" with the given separators, taken
// through its DOS date and time; empty when the time has no DOS form (before 1980, after 2107).
std::wstring DateCell(const FILETIME& lastWrite, const std::wstring& dateSeparator, const std::wstring& timeSeparator);

// The date and time that a DOS date (day, month, year since 1980) and time (2-second
// steps, minute, hour) stand for.
SYSTEMTIME FromDosDateTime(WORD date, WORD time);

}  // namespace viewer
