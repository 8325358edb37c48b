// The size and date cells of the file list.
#include <gtest/gtest.h>

#include "ui/DateTime.h"
#include "viewer/FileCells.h"

TEST(FileCells, SizeIsWholeKilobytesPlusOneRightAlignedInEight) {
    struct Case {
        ULONGLONG bytes;
        const wchar_t* cell;
    } cases[] = {
        {0, L"       1KB"},
        {1023, L"       1KB"},
        {1024, L"       2KB"},
        {5000, L"       5KB"},
        {1048576, L"    1025KB"},
        {0xFFFFFFFF, L" 4194304KB"},
        {99999 * 1024, L"  100000KB"},
        {0x100000000, L" 4194305KB"},   // 4 GiB: not the 1KB of its low 32 bits
        {5ull << 40, L"5368709121KB"},  // 5 TiB: the cell grows rather than cut digits
    };
    for (const auto& c : cases) EXPECT_EQ(viewer::SizeCell(c.bytes), c.cell) << c.bytes;
}

TEST(FileCells, DosDateAndTimeGiveTwoDigitFieldsWithTheSeparators) {
    // 1999-02-02 08:26:30 and 2107-12-31 23:59:58, the last DOS moment.
    const WORD date1999 = (19 << 9) | (2 << 5) | 2, time0826 = (8 << 11) | (26 << 5) | 15;
    const WORD date2107 = (127 << 9) | (12 << 5) | 31, time2359 = (23 << 11) | (59 << 5) | 29;
    SYSTEMTIME t = viewer::FromDosDateTime(date1999, time0826);
    EXPECT_EQ(ui::FormatShortDateTime(t, L"/", L":"), L"99/02/02 08:26");
    EXPECT_EQ(t.wSecond, 30);
    t = viewer::FromDosDateTime(date2107, time2359);
    EXPECT_EQ(t.wYear, 2107);
    EXPECT_EQ(ui::FormatShortDateTime(t, L"-", L"."), L"07-12-31 23.59");
}

TEST(FileCells, DatesOutsideTheDosRangeGiveAnEmptyCell) {
    // Mid-year, so that no time zone moves them across a year's end.
    for (WORD year : {1601, 1975, 2108, 2110, 30000}) {
        SYSTEMTIME utc{};
        utc.wYear = year;
        utc.wMonth = 6;
        utc.wDay = 15;
        utc.wHour = 12;
        FILETIME time;
        ASSERT_TRUE(::SystemTimeToFileTime(&utc, &time)) << year;
        EXPECT_EQ(viewer::DateCell(time, L"/", L":"), L"") << year;
    }
    SYSTEMTIME utc{2000, 6, 0, 15, 12, 0, 0, 0};
    FILETIME time;
    ASSERT_TRUE(::SystemTimeToFileTime(&utc, &time));
    EXPECT_EQ(viewer::DateCell(time, L"/", L":").substr(0, 8), L"00/06/15");
}
