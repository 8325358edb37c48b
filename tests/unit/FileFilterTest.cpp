// Which names pass the file list's extension filter.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "ui/Text.h"
#include "viewer/FileFilter.h"

namespace {
std::string Shown(const std::wstring& name, const std::wstring& filter) {
    return ui::ToAnsi(L"name \"" + name + L"\", filter \"" + filter + L"\"");
}
}  // namespace

TEST(FileFilter, PassesNamesByTheExtensionOfEachPattern) {
    struct Case {
        const wchar_t* filter;
        const wchar_t* name;
        bool passes;
    } cases[] = {
        {L"*.BMP;*.JPG", L"a.bmp", true},
        {L"*.BMP;*.JPG", L"B.Jpg", true},
        {L"*.BMP;*.JPG", L"c.JPG", true},
        {L"*.BMP;*.JPG", L"d.jpeg", false},
        {L"*.BMP;*.JPG", L"e.bmp.txt", false},
        {L"*.BMP;*.JPG", L"noext", false},
        {L"*.BMP;*.JPG", L"dir.bmp\\file", false},  // a "." before a "\" is no extension
        {L"*.BMP;*.JPG", L"", false},
        {L"*.*", L"a.bmp", true},
        {L"*.*", L"noext", true},
        {L"x;*.*", L"noext", true},
        {L"", L"noext", true},
        {L"", L"e.bmp.txt", true},
        // Only a pattern's extension counts, and only a whole ".*" is a wildcard.
        {L"X.BMP", L"a.bmp", true},
        {L".bmp", L"a.bmp", true},
        {L"*.B*", L"a.bmp", false},
        {L"BMP", L"a.bmp", false},  // no "." in the pattern: nothing passes
        {L"*.BMP;;*.JPG", L"c.jpg", true},
        {L";", L"noext", false},
        {L"*.BMP ;*.JPG", L"a.bmp", false},  // a blank after the extension
        {L"*.BMP ;*.JPG", L"c.jpg", true},
        {L"*.TXT; *.BMP", L"a.bmp", true},  // a blank before a pattern does no harm
        {L"*.bmp", L"A.BMP", true},
        // Case is ignored for every script, as the system's locale upper-cases.
        {L"*.ÉTÉ", L"x.été", true},
        {L"*.ＢＭＰ", L"x.ｂｍｐ", true},
    };
    for (const auto& c : cases) EXPECT_EQ(viewer::CheckExt(c.name, c.filter), c.passes) << Shown(c.name, c.filter);
}

// In Shift-JIS the second byte of 表, ソ, 能 and many more is the byte of "\": a rule that
// walks bytes must skip it. Here every such character is one wide character: it is never
// taken for "\", and it is upper-cased (or not) the same way in a name and in a pattern.
TEST(FileFilter, DoubleByteCharactersWithABackslashByteAreOrdinaryCharacters) {
    int checked = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        const char bytes[] = {static_cast<char>(lead), '\\'};
        wchar_t wide[2] = {};
        if (::MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes, 2, wide, 2) != 1) continue;
        const std::wstring c(1, wide[0]);
        ++checked;
        struct Case {
            std::wstring filter, name;
            bool passes;
        } cases[] = {
            {L"*.BMP", c + L".bmp", true},   {L"*." + c, L"a." + c, true}, {L"*." + c, L"a." + c + L".bmp", false},
            {L"*.BMP", L"a.bmp" + c, false}, {L"*.BMP", c, false},         {L"*.BMP", L"x" + c + L"y", false},
        };
        for (const auto& k : cases) EXPECT_EQ(viewer::CheckExt(k.name, k.filter), k.passes) << Shown(k.name, k.filter);
    }
    EXPECT_GE(checked, 50);  // 表, ソ, 能 and their kin
}
