#pragma once
// Date and time as "yyyy/mm/dd HH:NN:SS", where "/" and ":" stand for the system's
// date and time separators.
#include <windows.h>

#include <string>

namespace ui {

std::wstring FormatDateTime(const SYSTEMTIME& time, const std::wstring& dateSeparator,
                            const std::wstring& timeSeparator);
std::wstring FormatDateTime(const SYSTEMTIME& time);  // with the user's separators
std::wstring Now();                                   // the local time, formatted so

}  // namespace ui
