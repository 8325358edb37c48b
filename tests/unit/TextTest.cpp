/*
 * Checks the text helpers in ui: whole numbers read from decimal or hex text and held to 32 bits,
 * the extension, folder and name parts of a path, and text taken to the system ANSI code page and
 * back.
 */
#include <gtest/gtest.h>

#include "ui/SystemText.h"
#include "ui/Text.h"

TEST(ParseInteger, AcceptsDecimalAndTheThreeHexPrefixes) {
    struct Case {
        const wchar_t* text;
        std::optional<int> value;
    } cases[] = {
        {L"42", 42},
        {L"-7", -7},
        {L" 12 ", 12},
        {L"0x1F", 31},
        {L"0X1f", 31},
        {L"$10", 16},
        {L"", std::nullopt},
        {L"abc", std::nullopt},
        {L"12a", std::nullopt},
        {L"0x", std::nullopt},
        {L"$", std::nullopt},
        // Beyond 32 bits a value stops at the nearest end instead of wrapping.
        {L"3000000000", 2147483647},
        {L"99999999999999999999999", 2147483647},
        {L"-3000000000", -2147483647 - 1},
        {L"0xFFFFFFFF", -1},  // eight hex digits are a 32-bit pattern
        {L"$7FFFFFFF", 2147483647},
        {L"0x1FFFFFFFF", 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::ParseInteger(c.text), c.value) << testing::PrintToString(std::wstring(c.text));
}

TEST(FileNames, ExtensionAndFolderParts) {
    EXPECT_EQ(ui::ChangeFileExt(L"C:\\Tools\\Vantorel.exe", L".INI"), L"C:\\Tools\\Vantorel.INI");
    // The dot in the folder "a.b" is not taken for an extension: a name with none gets the new one
    // added after its last backslash.
    EXPECT_EQ(ui::ChangeFileExt(L"C:\\a.b\\prog", L".HIS"), L"C:\\a.b\\prog.HIS");
    EXPECT_EQ(ui::ExtractFilePath(L"C:\\Tools\\Vantorel.exe"), L"C:\\Tools\\");
    EXPECT_EQ(ui::ExtractFileName(L"C:\\Tools\\Vantorel.exe"), L"Vantorel.exe");
}

TEST(AnsiText, JapaneseRoundTripsThroughCodePage932) {
    // ToAnsi and FromAnsi work in the system code page, so the byte count below holds only where
    // that page is 932.
    if (ui::AnsiCodePage() != 932) GTEST_SKIP() << "the system code page is not 932";
    std::wstring text = L"ｸﾘｯﾌﾟﾎﾞｰﾄﾞ 履歴";
    std::string ansi = ui::ToAnsi(text);
    // Ten half-width kana and the space take one byte each, and the two kanji take two each: 10 +
    // 1 + 4 = 15.
    EXPECT_EQ(ansi.size(), 15u);  // half-width kana take one byte, kanji two
    EXPECT_EQ(ui::FromAnsi(ansi), text);
}
