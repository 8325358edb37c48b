// Global hotkeys pressed from another process, and the menu shortcuts of an instance
// that has none.
#include <gtest/gtest.h>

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

}  // namespace

TEST(HotKeys, ShowHideAndRecordFromAnywhere) {
    TempFolder dir;
    WriteSettingsWithoutHiding(dir);
    AppProcess app(dir.Path());
    HWND wnd = app.WaitForMainWindow();
    ASSERT_NE(wnd, nullptr);

    SendCtrlAltKey('H');
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(wnd); }));
    SendCtrlAltKey('Q');
    EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(wnd) && ::GetForegroundWindow() == wnd; }))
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
