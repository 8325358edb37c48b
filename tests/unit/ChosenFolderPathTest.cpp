/*
 * Checks that ChosenFolderPath makes typed folder text absolute with one trailing backslash,
 * folding "..", and resolving relative names against the current directory. Moving to the Windows
 * folder means a bare drive would name that folder if it were not made its root; the previous
 * directory is restored afterwards.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "recording/DirSelectDlg.h"
#include "ui/Folders.h"

TEST(ChosenFolderPath, AbsoluteWithOneBackslashAndADriveAloneIsItsRoot) {
    // From a folder below the root, "C:" alone would name that folder.
    wchar_t windows[MAX_PATH] = {};
    ::GetWindowsDirectoryW(windows, MAX_PATH);
    const std::wstring saved = ui::CurrentDirectory();
    ASSERT_TRUE(::SetCurrentDirectoryW(windows));
    // The drive is the first letter of the Windows folder followed by a colon.
    const std::wstring drive{windows[0], L':'};
    struct Case {
        std::wstring text;
        std::wstring folder;
    } cases[] = {
        {drive + L"\\Shots\\May", drive + L"\\Shots\\May\\"},
        {drive + L"\\Shots\\May\\", drive + L"\\Shots\\May\\"},
        {drive + L"\\", drive + L"\\"},
        {drive, drive + L"\\"},
        {drive + L"\\Shots\\..\\May", drive + L"\\May\\"},
        {L"Shots", std::wstring(windows) + L"\\Shots\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(ChosenFolderPath(c.text), c.folder) << testing::PrintToString(c.text);
    ::SetCurrentDirectoryW(saved.c_str());
}
