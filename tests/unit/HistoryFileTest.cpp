#include <gtest/gtest.h>

#include "settings/HistoryFile.h"

using Lines = std::vector<std::wstring>;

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
    };
    for (const auto& c : cases) EXPECT_EQ(history::SplitLines(c.bytes), c.lines) << testing::PrintToString(c.bytes);
}

TEST(HistoryFile, JoinEndsEveryEntryWithCrLfAndKeepsInnerBreaks) {
    EXPECT_EQ(history::JoinLines({L"one", L"two\r\nthree"}), "one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(history::SplitLines(history::JoinLines({L"x", L"", L"y"})), (Lines{L"x", L"", L"y"}));
}
