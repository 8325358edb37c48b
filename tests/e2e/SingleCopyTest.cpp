// One running copy per settings file: a second start brings the running copy to the front
// and ends at once, touching neither its settings nor its history.
#include <gtest/gtest.h>

#include <cwctype>
#include <functional>

#include "app/VantorelMainForm.h"
#include "support/AppProcess.h"
#include "support/TestSupport.h"
#include "ui/Clipboard.h"
#include "ui/Text.h"

using testsupport::AppProcess;
using testsupport::FileExists;
using testsupport::PumpUntil;
using testsupport::ReadFileBytes;
using testsupport::TempFolder;

namespace {

// Wine shows every notification-area icon as a window of its own: with no tray on the X
// desktop (as here), a child of a tray window that Wine draws itself.
BOOL CALLBACK CountTrayIcon(HWND wnd, LPARAM count) {
    wchar_t cls[32] = {};
    ::GetClassNameW(wnd, cls, 32);
    if (std::wstring(cls) == L"__winex11_tray_icon") ++*reinterpret_cast<int*>(count);
    return TRUE;
}

BOOL CALLBACK CountTrayIconsIn(HWND wnd, LPARAM count) {
    CountTrayIcon(wnd, count);
    ::EnumChildWindows(wnd, CountTrayIcon, count);
    return TRUE;
}

int TrayIconCount() {
    int count = 0;
    ::EnumWindows(CountTrayIconsIn, reinterpret_cast<LPARAM>(&count));
    return count;
}

std::wstring InCapitals(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

}  // namespace

TEST(SingleCopy, ASecondStartBringsTheRunningCopyToTheFrontAndEndsTouchingNothing) {
    const std::string earlier = "earlier\r\n";
    struct Case {
        const char* name;
        std::function<void(HWND)> leave;  // how the user left the running copy's window
        std::function<bool(HWND)> isLeft;
        bool secondInCapitals;  // the second start names the same folder in capitals
    } cases[] = {
        {"shown", [](HWND) {}, [](HWND wnd) { return ::IsWindowVisible(wnd) != FALSE; }, false},
        // What a click on the tray icon does: the shell tells the window.
        {"hidden in the tray", [](HWND wnd) { ::SendMessageW(wnd, WM_TRAYNOTIFY, kTrayIconId, WM_LBUTTONDOWN); },
         [](HWND wnd) { return !::IsWindowVisible(wnd); }, true},
        {"minimised", [](HWND wnd) { ::ShowWindow(wnd, SW_MINIMIZE); },
         [](HWND wnd) { return ::IsIconic(wnd) != FALSE; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        testsupport::WriteFileBytes(dir / L"Vantorel.HIS", earlier);
        const int iconsBefore = TrayIconCount();
        ui::Clipboard().Clear();
        AppProcess first(dir.Path());
        HWND wnd = first.WaitForMainWindow();
        ASSERT_NE(wnd, nullptr);
        ui::Clipboard().SetTextBuf(L"copied while the first runs");
        ASSERT_TRUE(PumpUntil([&] { return first.FindChild(L"copied while the first runs") != nullptr; }));
        ASSERT_EQ(TrayIconCount(), iconsBefore + 1);
        c.leave(wnd);
        ASSERT_TRUE(PumpUntil([&] { return c.isLeft(wnd); }));

        const DWORD started = ::GetTickCount();
        AppProcess second(c.secondInCapitals ? InCapitals(dir.Path()) : dir.Path());
        EXPECT_EQ(second.WaitForExit(10000), 0);
        EXPECT_LT(::GetTickCount() - started, 5000u);
        // The running copy answered before the second ended: it is in front now.
        EXPECT_TRUE(::IsWindowVisible(wnd));
        EXPECT_FALSE(::IsIconic(wnd));
        EXPECT_FALSE(first.Exited());
        EXPECT_EQ(TrayIconCount(), iconsBefore + 1);
        EXPECT_EQ(ReadFileBytes(dir / L"Vantorel.HIS"), earlier);
        EXPECT_FALSE(FileExists(dir / L"Vantorel.INI"));

        ASSERT_EQ(first.Close(), 0);
        EXPECT_EQ(ReadFileBytes(dir / L"Vantorel.HIS"), "copied while the first runs\r\n" + earlier);
        EXPECT_TRUE(FileExists(dir / L"Vantorel.INI"));
        EXPECT_TRUE(PumpUntil([&] { return TrayIconCount() == iconsBefore; }));
    }
}

TEST(SingleCopy, OfTwoCopiesStartedAtOnceOneRunsAndTheOtherEnds) {
    TempFolder dir;
    const int iconsBefore = TrayIconCount();
    AppProcess a(dir.Path());
    AppProcess b(dir.Path());
    ASSERT_TRUE(PumpUntil([&] { return a.Exited() || b.Exited(); }, 20000));
    AppProcess& ended = a.Exited() ? a : b;
    AppProcess& running = a.Exited() ? b : a;
    EXPECT_EQ(ended.WaitForExit(), 0);
    ASSERT_NE(running.WaitForMainWindow(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(running.Window()));
    EXPECT_FALSE(running.Exited());
    EXPECT_EQ(TrayIconCount(), iconsBefore + 1);
    EXPECT_FALSE(FileExists(dir / L"Vantorel.INI"));
    ASSERT_EQ(running.Close(), 0);
    EXPECT_TRUE(FileExists(dir / L"Vantorel.INI"));
}

TEST(SingleCopy, ACopyStartedWhileTheRunningOneSavesWaitsForItAndThenRuns) {
    TempFolder dir;
    // The settings cannot be written while a folder stands where the new file goes: the
    // closing copy shows an error and waits there until it is answered.
    const std::wstring blocker = dir / L"Vantorel.INI.new";
    ASSERT_TRUE(::CreateDirectoryW(blocker.c_str(), nullptr));
    AppProcess first(dir.Path());
    ASSERT_NE(first.WaitForMainWindow(), nullptr);
    ::PostMessageW(first.Window(), WM_CLOSE, 0, 0);
    HWND error = nullptr;
    ASSERT_TRUE(
        PumpUntil([&] { return (error = testsupport::VisibleWindowOf(first.Id(), L"#32770")) != nullptr; }, 10000));

    AppProcess second(dir.Path());
    // Neither ends nor opens a window while the first copy is still at its files.
    EXPECT_EQ(second.WaitForMainWindow(2000), nullptr);
    EXPECT_FALSE(second.Exited());

    ::RemoveDirectoryW(blocker.c_str());
    ::PostMessageW(error, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(first.WaitForExit(), 0);
    EXPECT_NE(second.WaitForMainWindow(), nullptr);
    EXPECT_EQ(second.Close(), 0);
    EXPECT_TRUE(FileExists(dir / L"Vantorel.INI"));
}
