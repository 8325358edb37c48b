#pragma once
// Date and time as "yyyy/mm/dd HH:NN:SS" or "yy/mm/dd hh:nn", where "/" and ":" stand for
// the system's date and time separators.
#include <windows.h>

#include <string>

namespace ui {

std::wstring FormatDateTime(const SYSTEMTIME& time, const std::wstring& dateSeparator,
                            const std::wstring& timeSeparator);
std::wstring FormatDateTime(const SYSTEMTIME& time);  // with the user's separators
std::wstring Now();                                   // the local time, formatted so

// "yy/mm/dd hh:nn": two-digit year, 24-hour clock, no seconds.
std::wstring FormatShortDateTime(const SYSTEMTIME& time, const std::wstring& dateSeparator,
                                 const std::wstring& timeSeparator);

// The user's separators ("/" and ":" when the locale gives none).
std::wstring DateSeparator();
std::wstring TimeSeparator();

}  // namespace ui
