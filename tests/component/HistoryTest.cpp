// The text history as the main window keeps it: choosing an entry, the file at start and
// exit, and files that cannot be read or written.
#include <windows.h>
#include <shellapi.h>

#include "support/MainFormFixture.h"
#include "ui/FileSystem.h"
#include "ui/Clipboard.h"
#include "ui/Handles.h"
#include "ui/Text.h"

using testsupport::PutTextOnClipboard;
using testsupport::ReadFileBytes;
using testsupport::ShownMessages;
using testsupport::WriteFileBytes;
using Lines = std::vector<std::wstring>;

namespace {

// Entries come out in display order, so index 0 is the top entry, the newest.
Lines Entries(const TVantorelForm& f) {
    Lines items;
    for (int i = 0; i < f.ComboBoxClipboardText.Count(); ++i) items.push_back(f.ComboBoxClipboardText.Item(i));
    return items;
}

// The user picks an entry in the drop-down list: the combo box selects it and tells its parent.
void ChooseEntry(TVantorelForm& f, int index) {
    // CB_SETCURSEL alone does not notify the parent. Sending CBN_SELCHANGE by hand is what runs
    // the form's selection handler.
    HWND combo = f.ComboBoxClipboardText.Handle();
    ::SendMessageW(combo, CB_SETCURSEL, index, 0);
    ::SendMessageW(::GetParent(combo), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(combo), CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo));
}

// NIM_MODIFY succeeds only if an icon with this window and id exists, so the return value says
// whether the tray icon is present.
bool TrayIconPresent(HWND wnd) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = wnd;
    data.uID = kTrayIconId;
    data.uFlags = NIF_TIP;
    return ::Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

// A hotkey with a null window is registered to this thread, and registration fails while anyone
// holds Ctrl+Alt+A. It is freed again at once.
bool HotKeyFree() {
    if (!::RegisterHotKey(nullptr, 77, MOD_CONTROL | MOD_ALT, 'A')) return false;
    ::UnregisterHotKey(nullptr, 77);
    return true;
}

}  // namespace

class TextHistory : public MainFormFixture {
protected:
    void WriteHistory(const std::string& bytes) { WriteFileBytes(HisPath(), bytes); }
    // Joining the viewer chain reads the clipboard: start again from an empty one.
    void Restart() {
        Close();
        ui::Clipboard().Clear();
        Start();
    }
};

// The texts go in oldest first, so "1st" ends on top. Choosing index 2 adds "3rd" on top again
// while its old entry stays at index 3; the list stays at five, so "5th" falls off. The combo box,
// the form's text and the clipboard all take "3rd".
TEST_F(TextHistory, ChoosingTheThirdOfFiveEntriesPutsItOnTopAndDropsTheOldest) {
    TVantorelForm& f = Start();
    for (const wchar_t* text : {L"5th", L"4th", L"3rd", L"2nd", L"1st"}) PutTextOnClipboard(text);
    ASSERT_EQ(Entries(f), (Lines{L"1st", L"2nd", L"3rd", L"4th", L"5th"}));

    ChooseEntry(f, 2);
    EXPECT_EQ(Entries(f), (Lines{L"3rd", L"1st", L"2nd", L"3rd", L"4th"}));
    EXPECT_EQ(f.ComboBoxClipboardText.ItemIndex(), 0);
    EXPECT_EQ(f.ComboBoxClipboardText.Text(), L"3rd");
    EXPECT_EQ(f.FClipboardText, L"3rd");
    EXPECT_EQ(ui::Clipboard().AsText(), L"3rd");
}

// While running, a copied text with line breaks is one entry. The history file stores it line by
// line, so after the restart each line is its own entry.
TEST_F(TextHistory, AMultiLineTextIsOneEntryWhileRunningAndOneEntryPerLineAfterARestart) {
    Start();
    for (const wchar_t* text : {L"oldest", L"one\r\ntwo\r\nthree", L"newest"}) PutTextOnClipboard(text);
    EXPECT_EQ(Entries(*form), (Lines{L"newest", L"one\r\ntwo\r\nthree", L"oldest"}));
    Restart();
    EXPECT_EQ(Entries(*form), (Lines{L"newest", L"one", L"two", L"three", L"oldest"}));
}

// TextSave=0 turns saving off: at exit the file must keep its exact bytes, and the next start
// loads the same two entries.
TEST_F(TextHistory, WithSavingOffAnExitLeavesTheFileAsItWasAndTheNextStartLoadsItAgain) {
    const std::string before = "kept 1\r\nkept 2\r\n";
    WriteHistory(before);
    WriteFileBytes(IniPath(), "[TEXTSettings]\r\nTextSave=0\r\n");
    Start();
    PutTextOnClipboard(L"not saved");
    Restart();
    EXPECT_EQ(ReadFileBytes(HisPath()), before);
    EXPECT_EQ(Entries(*form), (Lines{L"kept 1", L"kept 2"}));
}

// With nothing copied, closing must create no history file and show no message.
TEST_F(TextHistory, AnEmptyListWritesNoFile) {
    Start();
    Close();
    EXPECT_FALSE(testsupport::FileExists(HisPath()));
    EXPECT_TRUE(ShownMessages().empty());
}

// Every case ends the form with Close so the next case starts fresh. In each, the first entry
// becomes the form's text, but nothing is selected and the combo box shows no text.
TEST_F(TextHistory, TheFileLoadsUpToTheLimitWithNothingSelected) {
    std::string twenty;
    Lines firstFive;
    for (int i = 1; i <= 20; ++i) {
        twenty += "line " + std::to_string(i) + "\r\n";
        if (i <= 5) firstFive.push_back(L"line " + std::to_wstring(i));
    }
    // A trailing line break gives no empty last entry, while an empty middle line is kept as one.
    // The NUL case passes its length, 11, explicitly because building a std::string from a char
    // pointer would stop at the embedded NUL. Only "a" and "b" load, and nothing after the NUL.
    struct Case {
        const char* name;
        std::string bytes;
        Lines entries;
    } cases[] = {
        {"20 lines, limit 5", twenty, firstFive},
        {"empty middle line", "a\r\n\r\nc\r\n", {L"a", L"", L"c"}},
        {"LF only", "a\nb\nc\n", {L"a", L"b", L"c"}},
        {"CR only", "a\rb\rc\r", {L"a", L"b", L"c"}},
        {"NUL ends the text", std::string("a\r\nb\0c\r\nd\r\n", 11), {L"a", L"b"}},
        {"Shift-JIS", ui::ToAnsi(L"日本語\r\nｶﾅ\r\n"), {L"日本語", L"ｶﾅ"}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteHistory(c.bytes);
        TVantorelForm& f = Start();
        EXPECT_EQ(Entries(f), c.entries);
        EXPECT_EQ(f.FClipboardText, c.entries.empty() ? L"" : c.entries[0]);
        EXPECT_EQ(f.ComboBoxClipboardText.ItemIndex(), -1);
        EXPECT_EQ(f.ComboBoxClipboardText.Text(), L"");
        Close();
    }
}

TEST_F(TextHistory, AFileThatCannotBeOpenedIsReportedAndStartUpGoesOn) {
    WriteHistory("locked\r\n");
    // With a share mode of 0 the test holds the file exclusively, so the form cannot open it. The
    // lock is released right after start-up so the later checks can read the file.
    ui::UniqueFile lock(::CreateFileW(HisPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    // Whether the key was free is read before start, so the check holds even when another program
    // already owns Ctrl+Alt+A.
    bool hotKeysWereFree = HotKeyFree();
    TVantorelForm& f = Start();
    lock.reset();

    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].text, L"ﾌｧｲﾙ " + HisPath() + L" は開けません");
    EXPECT_EQ(ShownMessages()[0].flags, static_cast<unsigned>(MB_OK | MB_ICONSTOP));
    EXPECT_TRUE(Entries(f).empty());
    EXPECT_TRUE(TrayIconPresent(f.Handle()));
    EXPECT_EQ(f.FHotKeys.Registered(hotkeys::TCommand::ActiveWindow), hotKeysWereFree);
    EXPECT_EQ(::GetClipboardViewer(), f.Handle());
    PutTextOnClipboard(L"still watching");
    EXPECT_EQ(Entries(f), Lines{L"still watching"});
    // This run never saw what the file holds: it is not written over at exit.
    Close();
    EXPECT_EQ(ReadFileBytes(HisPath()), "locked\r\n");
}

TEST_F(TextHistory, AFailedWriteAtExitKeepsTheOldFileWholeAndStillReleasesEverything) {
    const std::string before = "old 1\r\nold 2\r\n";
    WriteHistory(before);
    // The new file is written beside the old one first; a folder in its place stops that.
    ASSERT_TRUE(::CreateDirectoryW((HisPath() + L".new").c_str(), nullptr));
    TVantorelForm& f = Start();
    HWND wnd = f.Handle();
    ASSERT_TRUE(TrayIconPresent(wnd));
    PutTextOnClipboard(L"new");
    Close();

    EXPECT_EQ(ReadFileBytes(HisPath()), before);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].text,
              L"ﾌｧｲﾙ " + HisPath() + L" を作成できません\n理由 : " + ui::SystemErrorText(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(TrayIconPresent(wnd));
    EXPECT_TRUE(HotKeyFree());
    // Even after the failed write, the window is destroyed and leaves the clipboard viewer chain.
    EXPECT_FALSE(::IsWindow(wnd));
    EXPECT_NE(::GetClipboardViewer(), wnd);
    ::RemoveDirectoryW((HisPath() + L".new").c_str());
}

TEST_F(TextHistory, EndingTheSessionSavesAndReleasesEverythingAsACloseDoes) {
    TVantorelForm& f = Start();
    HWND wnd = f.Handle();
    PutTextOnClipboard(L"typed before logging off");
    // Answering TRUE lets the logoff go ahead. The settings file must not exist until
    // WM_ENDSESSION arrives with TRUE; then the form saves and releases everything, as a close
    // does.
    EXPECT_EQ(::SendMessageW(wnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    // A shutdown that another program cancelled changes nothing.
    ::SendMessageW(wnd, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    EXPECT_TRUE(::IsWindow(wnd));
    EXPECT_FALSE(testsupport::FileExists(IniPath()));

    ::SendMessageW(wnd, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_TRUE(testsupport::FileExists(IniPath()));
    EXPECT_EQ(ReadFileBytes(HisPath()), "typed before logging off\r\n");
    EXPECT_FALSE(TrayIconPresent(wnd));
    EXPECT_TRUE(HotKeyFree());
    EXPECT_FALSE(::IsWindow(wnd));
    EXPECT_NE(::GetClipboardViewer(), wnd);
    EXPECT_TRUE(ShownMessages().empty());
}
