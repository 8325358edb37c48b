// Paths past the classic 260-character limit reach the platform in the form that lifts it,
// and a name too long for one path component is cut with its number kept.
#include <gtest/gtest.h>

#include "recording/RecordNames.h"
#include "ui/FileSystem.h"

namespace {

std::wstring Repeat(const std::wstring& part, size_t times) {
    std::wstring text;
    for (size_t i = 0; i < times; ++i) text += part;
    return text;
}

}  // namespace

TEST(PlatformPath, LongPathsTakeTheExtendedFormShortOnesStayAsTheyAre) {
    const std::wstring deep = Repeat(L"\\folder", 40);  // 280 characters
    struct Case {
        std::wstring path;
        std::wstring expected;
    } cases[] = {
        {L"C:\\Shots\\Image_00000.BMP", L"C:\\Shots\\Image_00000.BMP"},
        {L"C:" + deep + L"\\a.BMP", L"\\\\?\\C:" + deep + L"\\a.BMP"},
        {L"C:" + deep + L"\\x\\..\\a.BMP", L"\\\\?\\C:" + deep + L"\\a.BMP"},  // resolved first
        {L"C:" + deep + L"/a.BMP", L"\\\\?\\C:" + deep + L"\\a.BMP"},
        {L"\\\\srv\\share" + deep + L"\\a.BMP", L"\\\\?\\UNC\\srv\\share" + deep + L"\\a.BMP"},
        {L"\\\\?\\C:" + deep, L"\\\\?\\C:" + deep},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::PlatformPath(c.path), c.expected) << testing::PrintToString(c.path);
}

TEST(NumberedName, ANameTooLongForOneComponentIsCutAndKeepsItsNumber) {
    constexpr size_t room = 4 + 19;  // ".BMP" and the longest temporary ending
    struct Case {
        std::wstring name;
        std::wstring expected;  // without the number
        bool shortened;
    } cases[] = {
        {L"Image_", L"Image_", false},
        {Repeat(L"t", 227), Repeat(L"t", 227), false},  // 227 + 5 + 23 = 255
        {Repeat(L"t", 228), Repeat(L"t", 227), true},
        {Repeat(L"t", 300), Repeat(L"t", 227), true},
        {L"Sub\\" + Repeat(L"t", 240), L"Sub\\" + Repeat(L"t", 227), true},  // the last part only
        {Repeat(L"t", 226) + L"\xD83D\xDE00", Repeat(L"t", 226), true},      // a pair is never split
    };
    for (const auto& c : cases) {
        bool shortened = false;
        const std::wstring name = recording::NumberedName(c.name, L"00042", room, shortened);
        EXPECT_EQ(name, c.expected + L"00042") << c.name.size();
        EXPECT_EQ(shortened, c.shortened) << c.name.size();
    }
}
