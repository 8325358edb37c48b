// A hotkey capture while recording, named after the captured window.
#include <gtest/gtest.h>

#include "support/AppProcess.h"
#include "support/TestSupport.h"
#include "ui/Folders.h"
#include "ui/Text.h"

using testsupport::AppProcess;
using testsupport::PumpUntil;
using testsupport::SendCtrlAltKey;
using testsupport::TempFolder;

namespace {

// What the folder holds, for the message of a failed wait.
std::string FileNames(const std::wstring& pattern) {
    std::string names;
    ui::ForEachFound(pattern, false, [&](const WIN32_FIND_DATAW& found) {
        names += ui::ToAnsi(found.cFileName) + " (" + std::to_string(found.nFileSizeLow) + ") ";
    });
    return names.empty() ? "nothing" : names;
}

}  // namespace

TEST(CaptureRecording, CtrlAltAOverATitledWindowWritesAFileNamedAfterIt) {
    TempFolder dir;
    ASSERT_TRUE(::CreateDirectoryW((dir / L"BITMAP").c_str(), nullptr));
    testsupport::WriteFileBytes(dir / L"Vantorel.INI",
                                "[BITMAPSettings]\r\nHide=1\r\nWindowNameEnable=1\r\nSaveType=0\r\nBitmapBits=6\r\n");
    AppProcess app(dir.Path());
    HWND main = app.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    SendCtrlAltKey('G');
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindowVisible(main); }));  // recording hides it

    HWND target = ::CreateWindowExW(0, L"STATIC", L"Capture Target", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 320,
                                    240, nullptr, nullptr, nullptr, nullptr);
    ::SetForegroundWindow(target);
    // Ctrl+Alt+A captures whatever is active: without this the test would name another window.
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == target; }));
    SendCtrlAltKey('A');
    std::wstring expected = dir / L"BITMAP\\Capture Target00000.BMP";
    // 24 bits for the whole 320 x 240 window, once the writer has finished.
    const size_t fileSize = 54 + 240 * 320 * 3;
    std::string bytes;
    EXPECT_TRUE(PumpUntil([&] { return (bytes = testsupport::ReadFileBytes(expected)).size() == fileSize; }, 10000))
        << bytes.size() << " bytes; in the folder: " << FileNames(dir / L"BITMAP\\*");
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // The main window stays hidden: recording is on, the box checked, the Viewer not active.
    EXPECT_FALSE(::IsWindowVisible(main));
    ::DestroyWindow(target);
    EXPECT_EQ(app.Close(), 0);
}
