/*
 * Drives the main form through the messages the system would send (hotkeys, tray-icon
 * notifications, the running-copy message) and through its menu handlers, then checks visibility,
 * the active page, recording state, check marks and captions. Each test gets a fresh form from the
 * fixture's Start, and Close ends it; the toolbar test starts a second form to see what lasts past
 * a restart. Modal boxes and the tray menu block the calling test, so RunLater schedules the
 * checks, and the message that closes them, to run inside their own loops. SendHotKey looks a
 * command up by its default key, so the tests never name command ids.
 */
#include <windows.h>

#include <functional>
#include <regex>

#include "about/AboutBox.h"
#include "about/NoticesBox.h"
#include "app/SingleCopy.h"
#include "support/MainFormFixture.h"
#include "ui/Dpi.h"

using testsupport::RunLater;

using Commands = MainFormFixture;

namespace {

// As the system sends a hotkey: the id of the command whose default key this is.
void SendHotKey(TVantorelForm& f, char key) {
    // Matches on the default key letter alone. LPARAM packs the modifiers in the low word and the
    // key in the high word, as the system does, and WPARAM carries the command id as the hotkey
    // id.
    for (const auto& info : hotkeys::Commands()) {
        if (info.defaultKey.key == key) {
            ::SendMessageW(f.Handle(), WM_HOTKEY, static_cast<WPARAM>(info.command),
                           MAKELPARAM(info.defaultKey.modifiers, key));
            return;
        }
    }
    // A letter with no default key fails the test without aborting it, so the expectations that
    // follow still run against the unchanged form.
    ADD_FAILURE() << "no hotkey " << key;
}

// The tray icon's callback carries the icon id in WPARAM and the mouse message in LPARAM, as the
// shell sends it.
void SendTray(TVantorelForm& f, UINT mouseMessage) {
    ::SendMessageW(f.Handle(), WM_TRAYNOTIFY, kTrayIconId, mouseMessage);
}

bool Shown(const TVantorelForm& f) { return ::IsWindowVisible(f.Handle()) != FALSE; }

}  // namespace

TEST_F(Commands, HotKeysShowHideAndToggleRecording) {
    TVantorelForm& f = Start();
    f.Show();
    // The form starts shown on the clipboard page. Bringing it back from there leaves
    // FViewerActive false, unlike bringing it back from a hidden viewer page.
    SendHotKey(f, 'H');
    EXPECT_FALSE(Shown(f));
    SendHotKey(f, 'Q');
    EXPECT_TRUE(Shown(f));
    EXPECT_FALSE(f.FViewerActive);

    // Recording is toggled twice. The button text is checked after the first toggle and the menu
    // caption after the second, so both captions are tied to the same state.
    SendHotKey(f, 'G');
    EXPECT_TRUE(f.FRecording);
    EXPECT_EQ(f.BitBtnRecording.Text(), L"記録停止(&S)");
    SendHotKey(f, 'G');
    EXPECT_FALSE(f.FRecording);
    EXPECT_EQ(f.CMFileStart->Caption(), L"記録開始(&S)");
}

TEST_F(Commands, OnTheViewerPageHDoesNothingAndOtherKeysSwitchToTheClipBoardPage) {
    TVantorelForm& f = Start();
    // On the viewer page, the capture entries are hidden in both the main menu and the tray menu,
    // while exit stays visible.
    f.CMFileViewerClick();
    ASSERT_EQ(f.PageControlVantorel.ActivePage(), &f.TabSheetViewer);
    EXPECT_FALSE(f.CMCapture->Visible());
    EXPECT_FALSE(f.TaskMenuActiveWindow->Visible());
    EXPECT_TRUE(f.TaskMenuExit->Visible());

    SendHotKey(f, 'H');
    EXPECT_TRUE(Shown(f));
    EXPECT_EQ(f.PageControlVantorel.ActivePage(), &f.TabSheetViewer);

    // The replaced handler records the active page at the moment the capture runs. This shows that
    // the switch to the clipboard page happens before the capture, not after it.
    bool captured = false;
    f.CMCaptureActiveWindow->OnClick = [&] { captured = f.PageControlVantorel.ActivePage() == &f.TabSheetClipBoard; };
    SendHotKey(f, 'A');
    EXPECT_TRUE(captured);
    EXPECT_TRUE(f.CMCapture->Visible());
}

TEST_F(Commands, QOnAHiddenViewerPageSetsViewerActiveAndLeavesItAloneWhenShown) {
    TVantorelForm& f = Start();
    f.CMFileViewerClick();
    f.Hide();
    SendHotKey(f, 'Q');
    EXPECT_TRUE(Shown(f));
    EXPECT_TRUE(f.FViewerActive);
    // Cleared by hand so that the second Q, sent while the form is already shown, can be seen not
    // to set it again.
    f.FViewerActive = false;
    SendHotKey(f, 'Q');
    EXPECT_FALSE(f.FViewerActive);
}

TEST_F(Commands, ACopyStartedOnTheSameSettingsBringsTheWindowBackUntilItCloses) {
    TVantorelForm& f = Start();
    f.Show();
    // Sent synchronously, so the LRESULT is the reply a second copy of the program would read.
    auto askToShow = [&] { return ::SendMessageW(f.Handle(), startup::ShowRunningCopyMessage(), 0, 0); };
    struct Case {
        const char* name;
        std::function<void()> leave;
    } cases[] = {
        {"hidden in the tray", [&] { SendTray(f, WM_LBUTTONDOWN); }},
        {"hidden on the Viewer page",
         [&] {
             f.CMFileViewerClick();
             f.Hide();
         }},
        {"minimised", [&] { ::ShowWindow(f.Handle(), SW_MINIMIZE); }},
    };
    // The cases run in order on one form, each starting from the state the previous one restored.
    // If a case fails to hide or minimise the form, the ASSERT stops the test before the message
    // is sent.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.leave();
        ASSERT_TRUE(!Shown(f) || ::IsIconic(f.Handle()));
        EXPECT_EQ(askToShow(), startup::kShownReply);
        EXPECT_TRUE(Shown(f));
        EXPECT_FALSE(::IsIconic(f.Handle()));
    }
    // The viewer-page case leaves the form on that page, and being brought back from there sets
    // FViewerActive.
    EXPECT_TRUE(f.FViewerActive);

    // While it writes its files at exit it does not come back: the later copy waits for it.
    LRESULT replyWhileClosing = -1;
    // The original destroy handler is kept and called after the ask, so the form still closes
    // normally. The ask itself happens during destruction, and a reply of 0 means the form did not
    // show itself.
    auto destroy = f.OnDestroy;
    f.OnDestroy = [&] {
        replyWhileClosing = askToShow();
        destroy();
    };
    Close();
    EXPECT_EQ(replyWhileClosing, 0);
}

TEST_F(Commands, TrayLeftButtonHidesAndShowsOnTheClipBoardPageOnly) {
    TVantorelForm& f = Start();
    f.Show();
    SendTray(f, WM_LBUTTONDOWN);
    EXPECT_FALSE(Shown(f));
    SendTray(f, WM_LBUTTONDOWN);
    EXPECT_TRUE(Shown(f));
    // Once the form is on the viewer page, a left click on the tray icon no longer hides it.
    f.CMFileViewerClick();
    SendTray(f, WM_LBUTTONDOWN);
    EXPECT_TRUE(Shown(f));
}

TEST_F(Commands, TrayRightButtonPopsUpTheTrayMenuAtTheCursor) {
    TVantorelForm& f = Start();
    ::SetCursorPos(300, 200);
    HMENU shown = nullptr;
    RECT firstItem{};
    // The tray menu blocks inside SendTray while it is open. This callback runs during that time:
    // it reads the first item's screen rectangle and then ends the menu so that SendTray returns.
    RunLater(300, [&] {
        shown = f.TaskbarMenu.ShownHandle();
        if (shown) ::GetMenuItemRect(nullptr, shown, 0, &firstItem);
        ::EndMenu();
    });
    SendTray(f, WM_RBUTTONDOWN);
    ASSERT_NE(shown, nullptr);
    // The first item's top-left corner must lie within 8 pixels of the cursor position set above.
    EXPECT_NEAR(firstItem.left, 300, 8);
    EXPECT_NEAR(firstItem.top, 200, 8);
}

TEST_F(Commands, TheTrayBringsTheAboutBoxToTheFront) {
    TVantorelForm& f = Start();
    f.Show();
    HWND about = nullptr, front = nullptr;
    RECT client{};
    std::wstring product;
    // The about box is modal, so the checks run inside its loop. The main form is made foreground,
    // a tray mouse move must then raise the box to the front, and IDOK closes it so that
    // CMHelpAboutClick returns.
    RunLater(300, [&] {
        about = f.FAboutBox ? f.FAboutBox->Handle() : nullptr;
        if (!about) return;
        ::GetClientRect(about, &client);
        product = f.FAboutBox->ProductName.Text();
        ::SetForegroundWindow(f.Handle());
        SendTray(f, WM_MOUSEMOVE);
        front = ::GetForegroundWindow();
        ::PostMessageW(about, WM_COMMAND, IDOK, 0);
    });
    f.CMHelpAboutClick();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(front, about);
    // 298 x 213 at 100 %, in proportion at other scales.
    EXPECT_EQ(client.right, ::MulDiv(298, ui::SystemDpi(), 96));
    EXPECT_EQ(client.bottom, ::MulDiv(213, ui::SystemDpi(), 96));
    EXPECT_EQ(product, L"ｸﾘｯﾌﾟﾎﾞｰﾄﾞﾕｰﾃｨﾘﾃｨ  「Vantorel」");
    // After the box closes, the form no longer holds a pointer to it.
    EXPECT_EQ(f.FAboutBox, nullptr);
}

TEST_F(Commands, TheAboutBoxShowsTheNoticesOfEveryLibraryBuiltIn) {
    TVantorelForm& f = Start();
    f.Show();
    std::wstring notices;
    // There are two nested steps. The first clicks the notices button from inside the about box's
    // loop. The second reads the notices box's text, closes that box, and closes the about box 100
    // ms later, so that both modal loops unwind innermost first.
    RunLater(300, [&] {
        if (!f.FAboutBox) return;
        TAboutBox& about = *f.FAboutBox;
        ::PostMessageW(about.NoticesButton.Handle(), BM_CLICK, 0, 0);
        RunLater(300, [&] {
            if (about.FNoticesBox) {
                notices = about.FNoticesBox->NoticesText.Text();
                ::PostMessageW(about.FNoticesBox->Handle(), WM_COMMAND, IDOK, 0);
            }
            RunLater(100, [&] { ::PostMessageW(about.Handle(), WM_COMMAND, IDOK, 0); });
        });
    });
    f.CMHelpAboutClick();
    EXPECT_EQ(f.FAboutBox, nullptr);
    // Each library's part (up to the next rule of 80 '='): its source package and a line of its
    // own licence files.
    const struct {
        const wchar_t* library;
        const wchar_t* licenceText;
    } libraries[] = {
        {L"libjpeg-turbo (Debian source package libjpeg-turbo ", L"Independent JPEG Group"},
        {L"libspng (Debian source package libspng ", L"Redistribution and use in source and binary forms"},
        {L"libdeflate (Debian source package libdeflate ", L"Permission is hereby granted, free of charge"},
        {L"zlib (Debian source package zlib ", L"This software is provided 'as-is'"},
        {L"mingw-w64-runtime (Debian source package mingw-w64 ", L"MinGW-w64 runtime"},
        {L"mingw-w64-runtime (Debian source package mingw-w64 ", L"Posix Threads library for Microsoft Windows"},
    };
    // The mingw-w64 entry appears twice. Each find lands on its first occurrence, so both of its
    // licence lines must sit in that one section.
    for (const auto& l : libraries) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(l.library)));
        const size_t at = notices.find(l.library);
        ASSERT_NE(at, std::wstring::npos);
        // For the last library there is no following rule, so find returns npos and substr takes
        // the rest of the text.
        const size_t next = notices.find(L"\r\n\r\n" + std::wstring(80, L'='), at);
        EXPECT_NE(notices.substr(at, next - at).find(l.licenceText), std::wstring::npos);
    }
}

TEST_F(Commands, WindowNameMarksStayEqualWhicheverItemIsClicked) {
    TVantorelForm& f = Start();
    // Either menu item toggles the same option, and the check marks in both menus follow it.
    f.TaskMenuWindowName->Click();
    EXPECT_TRUE(f.CMOptionWindowName->Checked());
    EXPECT_TRUE(f.TaskMenuWindowName->Checked());
    f.CMOptionWindowName->Click();
    EXPECT_FALSE(f.CMOptionWindowName->Checked());
    EXPECT_FALSE(f.TaskMenuWindowName->Checked());
}

TEST_F(Commands, TheToolBarGivesItsRoomToTheImageAndIsBackAfterARestart) {
    TVantorelForm& f = Start();
    int imageTop = f.ScrollBox1.Top();
    f.CMOptionToolBar->Click();
    EXPECT_FALSE(f.CMOptionToolBar->Checked());
    EXPECT_FALSE(f.Panel1.Visible());
    // The scroll box moves up by 89 pixels, the toolbar panel's height.
    EXPECT_EQ(f.ScrollBox1.Top(), imageTop - 89);
    Close();
    // Hiding the toolbar does not carry over: the restarted form has it checked and visible again.
    TVantorelForm& again = Start();
    EXPECT_TRUE(again.CMOptionToolBar->Checked());
    EXPECT_TRUE(again.Panel1.Visible());
}

TEST_F(Commands, StatusBarKeepsTheRightmost150PixelsForTheClock) {
    TVantorelForm& f = Start();
    // Panel 0 gets the bar's width minus 150, but never less than zero. So 151 leaves 1, 150 and
    // 100 leave 0, and 700 leaves 550.
    for (auto [barWidth, panelWidth] : {std::pair{151, 1}, {150, 0}, {100, 0}, {700, 550}}) {
        f.StatusBar.SetWidth(barWidth);
        EXPECT_EQ(f.StatusBar.PanelWidth(0), panelWidth) << barWidth;
    }
}

TEST_F(Commands, TheClockUsesTheSystemsDateSeparator) {
    // The user's date separator is replaced with '-' only around Start and one timer tick. It is
    // restored before the pattern is checked, so a failed match still leaves the user's setting as
    // it was.
    wchar_t saved[16];
    ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDATE, saved, 16);
    ::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDATE, L"-");
    TVantorelForm& f = Start();
    f.Timer1Timer();
    std::wstring clock = f.StatusBar.PanelText(1);
    ::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDATE, saved);
    EXPECT_TRUE(std::regex_match(clock, std::wregex(LR"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << clock;
}

TEST_F(Commands, TheStatusBarHintFollowsAMessageButNotAnEmptyPanel) {
    TVantorelForm& f = Start();
    f.StatusBar.SetPanelText(0, L"最新保存ﾌｧｲﾙ : x");
    f.StatusBarMouseMove();
    EXPECT_EQ(f.StatusBar.Hint, L"最新保存ﾌｧｲﾙ : x");
    // An empty panel leaves the previous hint in place rather than clearing it.
    f.StatusBar.SetPanelText(0, L"");
    f.StatusBarMouseMove();
    EXPECT_EQ(f.StatusBar.Hint, L"最新保存ﾌｧｲﾙ : x");
}

TEST_F(Commands, TheExitCommandsCloseTheMainWindow) {
    TVantorelForm& f = Start();
    // While the form is the application's main form, closing it must leave a WM_QUIT in the queue.
    // The form is detached again at the end of the test.
    ui::Application().SetMainForm(&f);
    f.Show();
    f.TaskMenuExit->Click();
    // The window may close only after further messages are handled, so messages are pumped for up
    // to 2000 ms until it is hidden.
    testsupport::PumpUntil([&] { return !Shown(f); }, 2000);
    EXPECT_FALSE(Shown(f));
    MSG quit;
    EXPECT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    ui::Application().SetMainForm(nullptr);
}

TEST_F(Commands, EveryMenuAndTrayItemRunsAHandler) {
    TVantorelForm& f = Start();
    // Walk the menus as the system shows them, so an item missing from a menu is caught too.
    std::vector<UINT> commands;
    // Descends into every submenu. Separators give id 0 and submenu entries give -1, and both are
    // skipped, so only real commands are collected.
    std::function<void(HMENU)> collect = [&](HMENU menu) {
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            if (HMENU sub = ::GetSubMenu(menu, i))
                collect(sub);
            else if (UINT id = ::GetMenuItemID(menu, i); id != 0 && id != static_cast<UINT>(-1))
                commands.push_back(id);
        }
    };
    collect(f.MainMenu1.Handle());
    size_t mainCount = commands.size();
    // With "Windows 起動時に実行(&W)", "ホットキーの設定(&K)...", "前回の矩形領域(&L)" and
    // "範囲を先に選ぶ".
    EXPECT_EQ(mainCount, 19u);
    for (UINT id : commands) {
        // Each command id found in the system's menu must map back to an item object that has a
        // handler.
        ui::TMenuItem* item = f.MainMenu1.FindCommand(id);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(static_cast<bool>(item->OnClick)) << testing::PrintToString(item->Caption());
    }
    int trayCommands = 0;
    // The tray menu is walked through its item objects, skipping separators, rather than through a
    // system menu handle.
    for (const auto& item : f.TaskbarMenu.Items().Items()) {
        if (item->IsSeparator()) continue;
        ++trayCommands;
        EXPECT_TRUE(static_cast<bool>(item->OnClick)) << testing::PrintToString(item->Caption());
    }
    EXPECT_EQ(trayCommands, 12);  // with "前回の矩形領域(&L)"
}
