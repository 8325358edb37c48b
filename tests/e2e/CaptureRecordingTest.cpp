// A hotkey capture while recording, named after the captured window.
#include <gtest/gtest.h>

#include "support/AppProcess.h"
#include "support/TestSupport.h"

using testsupport::AppProcess;
using testsupport::PumpUntil;
using testsupport::SendCtrlAltKey;
using testsupport::TempFolder;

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

    HWND target = ::CreateWindowExW(0, L"STATIC", L"Capture Target", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150,
                                    320, 240, nullptr, nullptr, nullptr, nullptr);
    ::SetForegroundWindow(target);
    PumpUntil([&] { return ::GetForegroundWindow() == target; });
    SendCtrlAltKey('A');
    std::wstring expected = dir / L"BITMAP\\Capture Target00000.BMP";
    EXPECT_TRUE(PumpUntil([&] { return testsupport::FileExists(expected); }, 10000));
    std::string bytes = testsupport::ReadFileBytes(expected);
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // The main window stays hidden: recording is on, the box checked, the Viewer not active.
    EXPECT_FALSE(::IsWindowVisible(main));
    ::DestroyWindow(target);
    EXPECT_EQ(app.Close(), 0);
}
