// Vantorel.exe as its own process: clipboard from outside, WM_CLOSE, the files it leaves.
#include <gtest/gtest.h>

#include "support/AppProcess.h"
#include "support/TestSupport.h"
#include "ui/Bitmap.h"
#include "ui/Clipboard.h"
#include "ui/IniFile.h"
#include "ui/Text.h"

using testsupport::AppProcess;
using testsupport::TempFolder;

namespace {

// Registering Ctrl+Alt+key for this thread, with id 500 plus the key code (565 for 'A'), fails
// when another process already holds the key; success is undone at once so the test keeps nothing.
bool HotKeyFree(char key) {
    if (!::RegisterHotKey(nullptr, 500 + key, MOD_CONTROL | MOD_ALT, key)) return false;
    ::UnregisterHotKey(nullptr, 500 + key);
    return true;
}

}  // namespace

// The texts are copied with a bitmap between them.
TEST(EndToEnd, WatchesTheClipboardAndWritesSettingsAndHistoryAtExit) {
    TempFolder dir;
    ui::Clipboard().Clear();
    AppProcess app(dir.Path());
    ASSERT_NE(app.WaitForMainWindow(), nullptr);

    ui::Clipboard().SetTextBuf(L"こんにちは Vantorel");
    // Pumping for a while between changes lets the running program see each one before the next
    // replaces it.
    testsupport::PumpFor(200);
    ui::TBitmap picture(40, 30);
    ui::Clipboard().SetBitmap(picture);
    testsupport::PumpFor(200);
    ui::Clipboard().SetTextBuf(L"second");
    testsupport::PumpFor(200);

    ASSERT_EQ(app.Close(), 0);
    ui::TIniFile ini(dir / L"Vantorel.INI");
    EXPECT_EQ(ini.ReadString(L"BITMAPSettings", L"BitmapFileName", L""), L"Image_");
    EXPECT_EQ(ini.ReadInteger(L"TEXTSettings", L"TextHistoryCount", 0), 5);
    // The history file lists the texts newest first, in the ANSI code page, and the bitmap adds no
    // line.
    std::string expected = ui::ToAnsi(L"second\r\nこんにちは Vantorel\r\n");
    EXPECT_EQ(testsupport::ReadFileBytes(dir / L"Vantorel.HIS"), expected);
}

TEST(EndToEnd, ASecondInstanceGetsNoHotKeysAndBothExitCleanly) {
    TempFolder first, second;
    AppProcess a(first.Path());
    ASSERT_NE(a.WaitForMainWindow(), nullptr);
    // While the first instance runs it holds Ctrl+Alt+A, so this process cannot register it.
    EXPECT_FALSE(HotKeyFree('A'));
    AppProcess b(second.Path());
    ASSERT_NE(b.WaitForMainWindow(), nullptr);

    ASSERT_EQ(a.Close(), 0);
    // With the first instance gone, none of the ten keys is held by the second.
    for (char key : std::string("ARWBSXGVQH")) EXPECT_TRUE(HotKeyFree(key)) << key;
    ASSERT_EQ(b.Close(), 0);
    EXPECT_TRUE(testsupport::FileExists(first / L"Vantorel.INI"));
    EXPECT_TRUE(testsupport::FileExists(second / L"Vantorel.INI"));
}

TEST(EndToEnd, LoggingOffSavesEverythingAndEndsTheProgram) {
    TempFolder dir;
    ui::Clipboard().Clear();
    AppProcess app(dir.Path());
    HWND wnd = app.WaitForMainWindow();
    ASSERT_NE(wnd, nullptr);
    ui::Clipboard().SetTextBuf(L"kept over a log-off");
    testsupport::PumpFor(200);

    // Returning TRUE means the program agrees to let the session end.
    EXPECT_EQ(::SendMessageW(wnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    ::SendMessageW(wnd, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    // Everything is on disk when the notice returns: the system may end the process then.
    EXPECT_TRUE(testsupport::FileExists(dir / L"Vantorel.INI"));
    EXPECT_EQ(testsupport::ReadFileBytes(dir / L"Vantorel.HIS"), "kept over a log-off\r\n");
    // The hotkeys are already released by then, before the process itself has gone.
    EXPECT_TRUE(HotKeyFree('A'));
    // After the end-session notice the program ends by itself with exit code 0, without WM_CLOSE.
    EXPECT_EQ(app.WaitForExit(), 0);
}

TEST(EndToEnd, ClosingWhileAMenuIsOpenStillEndsTheProgram) {
    TempFolder dir;
    AppProcess app(dir.Path());
    HWND wnd = app.WaitForMainWindow();
    ASSERT_NE(wnd, nullptr);
    ::SetForegroundWindow(wnd);
    ::PostMessageW(wnd, WM_SYSCOMMAND, SC_KEYMENU, 'c');  // the Capture menu, as Alt+C opens it
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] {
            // The first member is cbSize, set to the structure's size as the call requires;
            // GUI_INMENUMODE tells that the window's thread is inside its menu loop.
            GUITHREADINFO info{sizeof(info)};
            return ::GetGUIThreadInfo(::GetWindowThreadProcessId(wnd, nullptr), &info) && (info.flags & GUI_INMENUMODE);
        },
        5000));
    // Close must still succeed and return 0 while that menu loop is running.
    EXPECT_EQ(app.Close(), 0);
    EXPECT_TRUE(testsupport::FileExists(dir / L"Vantorel.INI"));
}
