/*
 * Builds date and time strings by joining zero-padded fields with separators. The user's
 * separators are read from the locale on each call.
 */
#include "ui/DateTime.h"

#include <cwchar>

namespace ui {

namespace {

std::wstring TwoDigits(int value) {
    wchar_t buffer[8];
    // %02d pads to at least two digits, so 7 becomes "07".
    std::swprintf(buffer, 8, L"%02d", value);
    return buffer;
}

std::wstring LocaleText(LCTYPE type, const wchar_t* fallback) {
    wchar_t buffer[16];
    // The count includes the terminator, so 1 means an empty value and 0 a failure; both give the
    // fallback.
    return ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, 16) > 1 ? buffer : fallback;
}

}  // namespace

std::wstring FormatDateTime(const SYSTEMTIME& time, const std::wstring& dateSeparator,
                            const std::wstring& timeSeparator) {
    return std::to_wstring(time.wYear) + dateSeparator + TwoDigits(time.wMonth) + dateSeparator + TwoDigits(time.wDay) +
           L" " + TwoDigits(time.wHour) + timeSeparator + TwoDigits(time.wMinute) + timeSeparator +
           TwoDigits(time.wSecond);
}

std::wstring FormatDateTime(const SYSTEMTIME& time) { return FormatDateTime(time, DateSeparator(), TimeSeparator()); }

std::wstring Now() {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return FormatDateTime(now);
}

std::wstring FormatShortDateTime(const SYSTEMTIME& time, const std::wstring& dateSeparator,
                                 const std::wstring& timeSeparator) {
    // Only the last two digits of the year remain; a year ending in 07 shows as "07".
    return TwoDigits(time.wYear % 100) + dateSeparator + TwoDigits(time.wMonth) + dateSeparator + TwoDigits(time.wDay) +
           L" " + TwoDigits(time.wHour) + timeSeparator + TwoDigits(time.wMinute);
}

std::wstring DateSeparator() { return LocaleText(LOCALE_SDATE, L"/"); }
std::wstring TimeSeparator() { return LocaleText(LOCALE_STIME, L":"); }

}  // namespace ui
