/*
 * Checks two path helpers, each with a table of cases printed on failure: FolderChain lists every
 * folder from a path's root down to the path itself, and WithoutTrailingDotsAndBlanks trims the
 * ASCII dots and blanks that each component of a path ends in.
 */
#include <gtest/gtest.h>

#include "ui/Folders.h"

using Chain = std::vector<std::wstring>;

// The root always carries its backslash, so "C:" becomes "C:\", while the other entries never end
// in one. A trailing or doubled backslash adds no empty entry, and a UNC server and share together
// form the root.
TEST(FolderChain, FromTheRootDownWithABackslashOnTheRootOnly) {
    struct Case {
        const wchar_t* path;
        Chain chain;
    } cases[] = {
        {L"C:\\", {L"C:\\"}},
        {L"C:", {L"C:\\"}},
        {L"C:\\Shots\\May", {L"C:\\", L"C:\\Shots", L"C:\\Shots\\May"}},
        {L"C:\\Shots\\May\\", {L"C:\\", L"C:\\Shots", L"C:\\Shots\\May"}},
        {L"C:\\a\\\\b", {L"C:\\", L"C:\\a", L"C:\\a\\b"}},
        {L"\\\\srv\\share", {L"\\\\srv\\share\\"}},
        {L"\\\\srv\\share\\x\\y", {L"\\\\srv\\share\\", L"\\\\srv\\share\\x", L"\\\\srv\\share\\x\\y"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::FolderChain(c.path), c.chain) << testing::PrintToString(c.path);
}

// Such names make folders Explorer cannot open, rename or delete.
TEST(FolderNames, EveryNameLosesTheDotsAndBlanksItEndsIn) {
    struct Case {
        const wchar_t* typed;
        const wchar_t* cleaned;
    } cases[] = {
        {L"D:\\Shots.\\", L"D:\\Shots\\"},
        {L"D:\\Shots \\", L"D:\\Shots\\"},
        {L"D:\\Shots. .\\May \\Week..", L"D:\\Shots\\May\\Week"},
        {L"D:\\Shots", L"D:\\Shots"},
        {L"D:\\.hidden\\a.b", L"D:\\.hidden\\a.b"},
        {L"D:\\a\\..\\b\\.\\c", L"D:\\a\\..\\b\\.\\c"},
        {L"D:\\a\\...\\b", L"D:\\a\\b"},
        {L"D:\\a\\ \\b\\", L"D:\\a\\b\\"},
        {L"\\\\srv\\share\\Shots.\\", L"\\\\srv\\share\\Shots\\"},
        {L"rel. \\sub.", L"rel\\sub"},
        {L"D:\\", L"D:\\"},
        {L"", L""},
        {L"D:\\写真。\\", L"D:\\写真。\\"},  // only the ASCII dot and blank go, as the system does
    };
    // A component made only of dots and blanks, such as "..." or " ", is dropped whole, along with
    // its backslash. Yet "." and ".." are kept as they stand.
    for (const auto& c : cases)
        EXPECT_EQ(ui::WithoutTrailingDotsAndBlanks(c.typed), c.cleaned)
            << testing::PrintToString(std::wstring(c.typed));
}
