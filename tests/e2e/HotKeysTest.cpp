// Global hotkeys pressed from another process, and the menu shortcuts of an instance
// that has none.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "support/AppProcess.h"
#include "support/TestSupport.h"

using testsupport::AppProcess;
using testsupport::PumpUntil;
using testsupport::SendCtrlAltKey;
using testsupport::TempFolder;

namespace {

// Recording hides the window unless the settings say otherwise.
void WriteSettingsWithoutHiding(const TempFolder& dir) {
    testsupport::WriteFileBytes(dir / L"Vantorel.INI", "[BITMAPSettings]\r\nHide=0\r\n");
}

// The class of a window, to say which one holds the foreground.
std::string ClassOf(HWND wnd) {
    char name[256] = "none";
    if (wnd) ::GetClassNameA(wnd, name, sizeof name);
    return name;
}

// Presses Ctrl+Alt+key until the condition holds, for keys whose command does no harm twice.
// When our window hides, Wine hands the focus to another window and, once the X server
// confirms it, resets the modifier state from X, which knows nothing of synthetic input:
// a press sent in that moment arrives without Ctrl and Alt. A user's real keys go through
// X and never meet this.
bool PressUntil(WORD key, const std::function<bool()>& condition) {
    for (int attempt = 1; attempt <= 5; ++attempt) {
        SendCtrlAltKey(key);
        if (PumpUntil(condition, 1000)) {
            if (attempt > 1) std::printf("Ctrl+Alt+%c took %d presses\n", key, attempt);
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(HotKeys, ShowHideAndRecordFromAnywhere) {
    TempFolder dir;
    WriteSettingsWithoutHiding(dir);
    AppProcess app(dir.Path());
    HWND wnd = app.WaitForMainWindow();
    ASSERT_NE(wnd, nullptr);

    SendCtrlAltKey('H');
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(wnd); }));
    EXPECT_TRUE(PressUntil('Q', [&] { return ::IsWindowVisible(wnd) && ::GetForegroundWindow() == wnd; }))
        << "visible " << ::IsWindowVisible(wnd) << ", active instead: " << ClassOf(::GetForegroundWindow());

    SendCtrlAltKey('G');
    EXPECT_TRUE(PumpUntil([&] { return app.FindChild(L"記録停止(&S)") != nullptr; }));
    SendCtrlAltKey('G');
    EXPECT_TRUE(PumpUntil([&] { return app.FindChild(L"記録開始(&S)") != nullptr; }));
    EXPECT_EQ(app.Close(), 0);
}

TEST(HotKeys, WithoutHotKeysTheMenuShortcutsWorkInTheFocusedWindow) {
    TempFolder first, second;
    WriteSettingsWithoutHiding(second);
    AppProcess a(first.Path());
    ASSERT_NE(a.WaitForMainWindow(), nullptr);
    AppProcess b(second.Path());
    HWND wnd = b.WaitForMainWindow();
    ASSERT_NE(wnd, nullptr);
    ASSERT_EQ(a.Close(), 0);

    ::SetForegroundWindow(wnd);
    PumpUntil([&] { return ::GetForegroundWindow() == wnd; });
    SendCtrlAltKey('G');
    EXPECT_TRUE(PumpUntil([&] { return b.FindChild(L"記録停止(&S)") != nullptr; }));
    EXPECT_EQ(b.Close(), 0);
}

TEST(HotKeys, AKeyAnotherProgramHoldsLeavesTheOtherNineWorking) {
    // This test program plays the other program that took Ctrl+Alt+A first.
    ASSERT_TRUE(::RegisterHotKey(nullptr, 0xB100, MOD_CONTROL | MOD_ALT, 'A'));
    TempFolder dir;
    WriteSettingsWithoutHiding(dir);
    AppProcess app(dir.Path());
    HWND wnd = app.WaitForMainWindow();
    ASSERT_NE(wnd, nullptr);

    SendCtrlAltKey('G');
    EXPECT_TRUE(PumpUntil([&] { return app.FindChild(L"記録停止(&S)") != nullptr; }));
    SendCtrlAltKey('H');
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(wnd); }));
    EXPECT_TRUE(PressUntil('Q', [&] { return ::IsWindowVisible(wnd) != FALSE; }));
    EXPECT_EQ(app.Close(), 0);
    // The other program's key was left alone, also at exit.
    EXPECT_FALSE(::RegisterHotKey(nullptr, 0xB101, MOD_CONTROL | MOD_ALT, 'A'));
    EXPECT_TRUE(::UnregisterHotKey(nullptr, 0xB100));
}
