/*
 * Checks how history files turn from bytes into entries and back. SplitLines picks its decoding
 * from a byte-order mark and splits at any line break. JoinLines writes each entry followed by
 * CRLF, so splitting its output gives the same list again.
 */
#include <gtest/gtest.h>

#include "settings/HistoryFile.h"

using Lines = std::vector<std::wstring>;

// 😀 in the UTF-16 units the program's texts hold, whatever the size of wchar_t.
const std::wstring kGrinning = L"\xD83D\xDE00";

// CR then LF is one break, but LF then CR is two, which gives the empty entry in "a\n\rb". A final
// break adds no empty entry, so an empty file gives no entries and a lone CRLF gives one empty
// entry.
TEST(HistoryFile, SplitsAtEveryKindOfLineBreak) {
    struct Case {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"a\r\nb\r\n", {L"a", L"b"}},
        {"a\nb\n", {L"a", L"b"}},
        {"a\rb\r", {L"a", L"b"}},
        {"a\r\n\r\nc\r\n", {L"a", L"", L"c"}},
        {"a\n\rb", {L"a", L"", L"b"}},
        {"last without break", {L"last without break"}},
        {std::string("a\r\nb\0c\r\n", 9), {L"a", L"b"}},
        {"", {}},
        {"\r\n", {L""}},
        // A byte-order mark decides the encoding; a NUL character ends the text in each.
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9\r\n\xF0\x9F\x98\x80\r\n",
         {L"café", kGrinning}},
        {std::string("\xFF\xFE"
                     "a\0\r\0\n\0\x3D\xD8\x00\xDE\0\0z\0",
                     16),
         {L"a", kGrinning}},
        {std::string("\xFE\xFF"
                     "\0a\0\n\x4E\x2D\0\0\0z",
                     12),
         {L"a", L"中"}},
    };
    for (const auto& c : cases) EXPECT_EQ(history::SplitLines(c.bytes), c.lines) << testing::PrintToString(c.bytes);
}

TEST(HistoryFile, JoinEndsEveryEntryWithCrLfAndKeepsInnerBreaks) {
    EXPECT_EQ(history::JoinLines({L"one", L"two\r\nthree"}), "one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(history::SplitLines(history::JoinLines({L"x", L"", L"y"})), (Lines{L"x", L"", L"y"}));
}
