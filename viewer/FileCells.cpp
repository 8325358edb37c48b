/*
 * Formats file-list cells: sizes in kilobytes, and last-write times passed through the DOS date
 * and time form and laid out with the caller's separators.
 */
#include "viewer/FileCells.h"

#include <cwchar>

#include "ui/DateTime.h"

namespace viewer {

std::wstring SizeCell(ULONGLONG size) {
    wchar_t cell[32];
    // Example: 0 bytes gives 1KB and 1024 bytes gives 2KB, since the shift drops the remainder
    // before one is added.
    std::swprintf(cell, 32, L"%8llu%ls", (size >> 10) + 1, L"KB");
    return cell;
}

SYSTEMTIME FromDosDateTime(WORD date, WORD time) {
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(1980 + (date >> 9));
    t.wMonth = (date >> 5) & 0x0F;
    t.wDay = date & 0x1F;
    t.wHour = time >> 11;
    t.wMinute = (time >> 5) & 0x3F;
    // DOS time keeps seconds in 2-second steps, so an odd second is lost.
    t.wSecond = static_cast<WORD>((time & 0x1F) * 2);
    return t;
}

std::wstring DateCell(const FILETIME& lastWrite, const std::wstring& dateSeparator, const std::wstring& timeSeparator) {
    FILETIME local;
    SYSTEMTIME localTime;
    WORD date = 0, time = 0;
    // The conversion does not refuse every year its seven bits cannot hold: check first.
    if (!::FileTimeToLocalFileTime(&lastWrite, &local) || !::FileTimeToSystemTime(&local, &localTime) ||
        localTime.wYear < 1980 || localTime.wYear > 2107 || !::FileTimeToDosDateTime(&local, &date, &time))
        return {};
    return ui::FormatShortDateTime(FromDosDateTime(date, time), dateSeparator, timeSeparator);
}

}  // namespace viewer
