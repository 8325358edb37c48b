// The folder dialog opened from the recording row: what it shows, how it closes, and what
// reaches the recording folder field.
#include <windows.h>

#include <functional>
#include <string>

#include "recording/DirSelectDlg.h"
#include "support/MainFormFixture.h"
#include "ui/FileIO.h"
#include "ui/Folders.h"

using testsupport::FileExists;
using testsupport::ShownMessages;

namespace {

// The dialog of this process while it is open; null otherwise.
TDirSelectDlg* OpenDialog() {
    // FindWindowW searches top-level windows of every process by class name. The process check
    // skips a dialog that another running copy has open, and the dynamic_cast gives null when the
    // control behind the handle is not a TDirSelectDlg.
    HWND wnd = ::FindWindowW(L"TDirSelectDlg", nullptr);
    DWORD process = 0;
    if (!wnd || !::GetWindowThreadProcessId(wnd, &process) || process != ::GetCurrentProcessId()) return nullptr;
    return dynamic_cast<TDirSelectDlg*>(ui::TControl::FromHandle(wnd));
}

// Closes a dialog that a failing test left open, so that the test ends instead of waiting.
class Watchdog {
public:
    // With a null window and id 0, SetTimer makes a thread timer and returns its id. Fire runs
    // after ten seconds, but only from a message loop on this thread, such as the dialog's modal
    // loop.
    Watchdog() : timer_(::SetTimer(nullptr, 0, 10000, Fire)) {}
    // Killing the timer when Browse returns means a dialog that closed in time never reaches Fire.
    ~Watchdog() { ::KillTimer(nullptr, timer_); }
    // Copies are forbidden because two objects would kill the same timer id.
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    // Cancelling through SetModalResult ends the modal loop, so BitBtnBrowseClick returns and the
    // test goes on to report the recorded failure. When no dialog is found, only the failure is
    // added.
    static void CALLBACK Fire(HWND, UINT, UINT_PTR, DWORD) {
        ADD_FAILURE() << "the dialog was still open";
        if (TDirSelectDlg* dialog = OpenDialog()) dialog->SetModalResult(ui::mrCancel);
    }
    // This holds the id SetTimer returned, or zero if SetTimer failed; KillTimer is given it
    // either way.
    UINT_PTR timer_;
};

// Runs BitBtnBrowseClick with act run inside the dialog's modal loop, as the user's doing.
// False when the dialog never opened.
bool Browse(TVantorelForm& f, const std::function<void(TDirSelectDlg&)>& act) {
    // The watchdog is made before the dialog opens, so its ten seconds cover the whole modal run.
    bool opened = false;
    Watchdog watchdog;
    // This is scheduled before BitBtnBrowseClick because that call does not return while the
    // dialog is open. If the dialog has not appeared when the callback runs, opened stays false
    // and act is never called.
    testsupport::RunLater(50, [&] {
        TDirSelectDlg* dialog = OpenDialog();
        if (!dialog) return;
        opened = true;
        act(*dialog);
    });
    // This returns only after the dialog closes, so act must close it, or the watchdog does.
    f.BitBtnBrowseClick();
    return opened;
}

// A key pressed in the control with the focus, through the program's message loop.
void PressKey(HWND focus, WORD key) {
    ::PostMessageW(focus, WM_KEYDOWN, key, 1);
    ::PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
}

// SendMessage handles BM_CLICK before it returns, so callers can read the dialog's state right
// after an OK click, for example whether it stayed open. PressKey instead posts, so keys are
// handled only once the loop runs again.
void ClickButton(ui::TControl& button) { ::SendMessageW(button.Handle(), BM_CLICK, 0, 0); }

// A mouse click on an item of the list, the second of a double-click when twice is set.
void ClickItem(ui::TListBox& list, int index, bool twice = false) {
    // LB_SETTOPINDEX scrolls the item to the top first, so the rectangle LB_GETITEMRECT gives lies
    // inside the visible list where the clicks land.
    HWND wnd = list.Handle();
    ::SendMessageW(wnd, LB_SETTOPINDEX, index, 0);
    RECT item{};
    ::SendMessageW(wnd, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
    // The click point is 40 pixels in from the item's left edge and halfway down it. MAKELPARAM
    // packs x into the low word and y into the high word.
    LPARAM at = MAKELPARAM(item.left + 40, (item.top + item.bottom) / 2);
    ::SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(wnd, WM_LBUTTONUP, 0, at);
    // A double-click is the first down and up pair followed by WM_LBUTTONDBLCLK and a second up,
    // the sequence Windows sends for a real one.
    if (!twice) return;
    ::SendMessageW(wnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    ::SendMessageW(wnd, WM_LBUTTONUP, 0, at);
}

// Every double-click in these tests goes through here, with the same click point ClickItem
// computes.
void DoubleClickItem(ui::TListBox& list, int index) { ClickItem(list, index, true); }

// The result is -1 when no entry's path equals the argument exactly. Passing -1 on to the click
// helpers would act on no real item.
int IndexOfPath(const ui::TDirectoryListBox& list, const std::wstring& path) {
    for (int i = 0; i < list.Count(); ++i) {
        if (list.GetItemPath(i) == path) return i;
    }
    return -1;
}

// A drive root keeps its backslash: "C:\" has three characters and stays as it is. "C:\Temp\"
// becomes "C:\Temp".
std::wstring WithoutBackslash(std::wstring path) {
    if (path.size() > 3 && path.back() == L'\\') path.pop_back();
    return path;
}

// The trailing numbers are the flag sums: MB_OKCANCEL (1) plus MB_ICONEXCLAMATION (48) is 49, and
// MB_OK (0) plus MB_ICONSTOP (16) is 16.
constexpr unsigned kQuestion = MB_OKCANCEL | MB_ICONEXCLAMATION;  // 49
constexpr unsigned kFailure = MB_OK | MB_ICONSTOP;                // 16

}  // namespace

// The dialog moves the process's current folder: each test starts in its temporary folder
// and gives the old one back.
class FolderDialog : public MainFormFixture {
protected:
    // The old folder is read before the change so TearDown can restore it. Relative paths typed in
    // the dialog then resolve against the test's temporary folder.
    void SetUp() override {
        MainFormFixture::SetUp();
        saved_ = ui::CurrentDirectory();
        ::SetCurrentDirectoryW(dir.Path().c_str());
    }
    // TearDown undoes SetUp in reverse order, restoring the current folder before the base
    // teardown runs.
    void TearDown() override {
        ::SetCurrentDirectoryW(saved_.c_str());
        MainFormFixture::TearDown();
    }
    // The default "D:\Before\" only has to be text in the field. Tests compare the field against
    // it afterwards to prove the dialog left the field unchanged, and nothing here creates that
    // folder.
    TVantorelForm& StartWithFolder(const std::wstring& folder = L"D:\\Before\\") {
        TVantorelForm& f = Start();
        f.EditFolder.SetText(folder);
        return f;
    }
    // This is the form the dialog's edit shows for the folder it opens in: no trailing backslash
    // unless the folder is a root.
    std::wstring Dir() const { return WithoutBackslash(dir.Path()); }

private:
    std::wstring saved_;
};

// Enter is posted to the edit, so it is handled after act returns, inside the modal loop. After
// the single question, both Shots and May must exist, and the field gets the path with one
// backslash added.
TEST_F(FolderDialog, ATypedMissingPathIsCreatedWithBothLevelsAfterTheQuestionAndTakenOnEnter) {
    TVantorelForm& f = StartWithFolder();
    const std::wstring typed = dir / L"Shots\\May";
    ASSERT_TRUE(Browse(f, [&](TDirSelectDlg& d) {
        d.EditFileName.SetText(typed);
        PressKey(d.EditFileName.Handle(), VK_RETURN);
    }));
    ASSERT_EQ(ShownMessages().size(), 1u);
    // The question repeats the path exactly as it was typed.
    EXPECT_EQ(ShownMessages()[0].text, L"ﾃﾞｨﾚｸﾄﾘ(" + typed + L")は存在しません。\n新たに作成しますか。");
    EXPECT_EQ(ShownMessages()[0].caption, L"ﾃﾞｨﾚｸﾄﾘ作成の確認");
    EXPECT_EQ(ShownMessages()[0].flags, kQuestion);
    EXPECT_TRUE(ui::DirectoryExists(dir / L"Shots"));
    EXPECT_TRUE(ui::DirectoryExists(typed));
    EXPECT_EQ(f.EditFolder.Text(), typed + L"\\");
}

// The question shows "rel\deeper" as typed, but the folder is made under the current folder (the
// temporary one) and the field receives the expanded absolute path.
TEST_F(FolderDialog, ARelativePathIsTestedCreatedAndExpandedAgainstTheCurrentFolder) {
    TVantorelForm& f = StartWithFolder();
    ASSERT_TRUE(Browse(f, [&](TDirSelectDlg& d) {
        d.EditFileName.SetText(L"rel\\deeper");
        ClickButton(d.OKBtn);
    }));
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].text, L"ﾃﾞｨﾚｸﾄﾘ(rel\\deeper)は存在しません。\n新たに作成しますか。");
    EXPECT_TRUE(ui::DirectoryExists(dir / L"rel\\deeper"));
    EXPECT_EQ(f.EditFolder.Text(), dir / L"rel\\deeper\\");
}

// Entry 0 of the folder list is expected to be the drive root. The test checks this: the edit then
// shows the first three characters of the temporary path, such as "C:\". Because the root exists,
// OK asks nothing, and the field does not get a second backslash.
TEST_F(FolderDialog, ADriveRootChosenInTheFolderListGivesOneBackslash) {
    TVantorelForm& f = StartWithFolder();
    std::wstring root;
    ASSERT_TRUE(Browse(f, [&](TDirSelectDlg& d) {
        DoubleClickItem(d.DirectoryListBox1, 0);
        root = d.EditFileName.Text();
        ClickButton(d.OKBtn);
    }));
    EXPECT_EQ(root, dir.Path().substr(0, 3));
    EXPECT_EQ(f.EditFolder.Text(), root);
    EXPECT_TRUE(ShownMessages().empty());
}

// Each case types a folder that does not exist and leaves without creating it. Afterwards the
// field must still hold "D:\Before\" and the folder must not exist.
TEST_F(FolderDialog, CancelEscTheCloseBoxAndARefusedCreationLeaveTheFieldAlone) {
    struct Case {
        const char* name;
        // When no question should come, IDOK is the answer; those cases then expect no box at all.
        int answer;  // to the question, when one comes
        std::function<void(TDirSelectDlg&)> close;
    } cases[] = {
        {"Cancel", IDOK, [](TDirSelectDlg& d) { ClickButton(d.CancelBtn); }},
        {"Esc", IDOK, [](TDirSelectDlg& d) { PressKey(d.EditFileName.Handle(), VK_ESCAPE); }},
        {"close box", IDOK, [](TDirSelectDlg& d) { ::PostMessageW(d.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"refused, then Cancel", IDCANCEL,
         [](TDirSelectDlg& d) {
             // On OK the question comes up and is refused, which keeps the dialog open. The
             // identity check ensures Cancel is clicked only on the same dialog, still open.
             ClickButton(d.OKBtn);
             if (OpenDialog() == &d) ClickButton(d.CancelBtn);
         }},
    };
    TVantorelForm& f = StartWithFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownMessages().clear();
        // The answer is set again for each case because the question's answer decides whether the
        // folder is made.
        testsupport::AnswerMessageBoxesWith(c.answer);
        const std::wstring typed = dir / L"Never";
        ASSERT_TRUE(Browse(f, [&](TDirSelectDlg& d) {
            d.EditFileName.SetText(typed);
            c.close(d);
        }));
        EXPECT_EQ(f.EditFolder.Text(), L"D:\\Before\\");
        EXPECT_FALSE(FileExists(typed));
        // Only the refused case shows a box, the question; closing any other way shows nothing.
        EXPECT_EQ(ShownMessages().size(), c.answer == IDCANCEL ? 1u : 0u);
    }
}

// The second opening starts in Sub. The double-click moved the dialog there, and Cancel did not
// move it back, even though the field keeps its old text.
TEST_F(FolderDialog, OpensAtTheCurrentFolderAndTheNextOpeningStartsWhereTheLastWasLeft) {
    TVantorelForm& f = StartWithFolder();
    ::CreateDirectoryW((dir / L"Sub").c_str(), nullptr);
    std::wstring first, second, secondList;
    ASSERT_TRUE(Browse(f, [&](TDirSelectDlg& d) {
        first = d.EditFileName.Text();
        DoubleClickItem(d.DirectoryListBox1, IndexOfPath(d.DirectoryListBox1, dir / L"Sub"));
        ClickButton(d.CancelBtn);
    }));
    ASSERT_TRUE(Browse(f, [&](TDirSelectDlg& d) {
        second = d.EditFileName.Text();
        secondList = d.DirectoryListBox1.Directory();
        ClickButton(d.CancelBtn);
    }));
    EXPECT_EQ(first, Dir());
    EXPECT_EQ(second, dir / L"Sub");
    EXPECT_EQ(secondList, dir / L"Sub");
    EXPECT_EQ(f.EditFolder.Text(), L"D:\\Before\\");
}

// GetLogicalDrives sets bit 0 for A, so letter minus 'A' is the bit for that letter: 'Q' is bit
// 16. The first letter from Q to Y with no drive is used.
TEST_F(FolderDialog, InvalidPathsGetTheFailureBoxAndTheDialogStaysOpen) {
    wchar_t missingDrive = 0;
    for (wchar_t letter = L'Q'; letter <= L'Y' && !missingDrive; ++letter) {
        if (!(::GetLogicalDrives() & (1u << (letter - L'A')))) missingDrive = letter;
    }
    ASSERT_NE(missingDrive, 0);
    std::wstring deep = dir.Path();
    while (deep.size() < 5000) deep += L"deep\\";
    struct Case {
        const char* name;
        std::wstring text;
    } cases[] = {
        {"missing drive", std::wstring{missingDrive} + L":\\Shots\\May"},
        {"wildcards", dir / L"a*b\\c"},
        {"bad characters", dir / L"a<b>|c"},
        {"name of 300 characters", dir / std::wstring(300, L'x')},
        {"path of 5000 characters", deep},
        {"a file in the way", dir / L"file.txt\\sub"},
    };
    // The file is written before any case runs, so "file.txt\sub" meets a file where a folder
    // would have to be.
    testsupport::WriteFileBytes(dir / L"file.txt", "x");
    TVantorelForm& f = StartWithFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownMessages().clear();
        bool stayedOpen = false;
        std::wstring shown;
        ASSERT_TRUE(Browse(f, [&](TDirSelectDlg& d) {
            d.EditFileName.SetText(c.text);
            ClickButton(d.OKBtn);
            // This is read right after the synchronous OK, while the failure has already been
            // shown and the dialog should still be up.
            stayedOpen = OpenDialog() == &d && ::IsWindowVisible(d.Handle());
            shown = d.EditFileName.Text();
            ClickButton(d.CancelBtn);
        }));
        EXPECT_TRUE(stayedOpen);
        // The edit must keep the bad text as typed, so the user can correct it.
        EXPECT_EQ(shown, c.text);
        // The first box is the question, answered with OK; the second is the failure. So every
        // case reaches an actual attempt to create the folder.
        ASSERT_EQ(ShownMessages().size(), 2u);
        EXPECT_EQ(ShownMessages()[0].flags, kQuestion);
        EXPECT_EQ(ShownMessages()[1].text, L"ﾃﾞｨﾚｸﾄﾘを作成できませんでした。");
        EXPECT_EQ(ShownMessages()[1].caption, L"ﾃﾞｨﾚｸﾄﾘの作成");
        EXPECT_EQ(ShownMessages()[1].flags, kFailure);
        EXPECT_EQ(f.EditFolder.Text(), L"D:\\Before\\");
    }
}

// A single click on Alpha only selects it: the edit still names the temporary folder. The
// double-click on Beta opens it, and the edit, the selection and the process's current folder all
// follow.
TEST_F(FolderDialog, TheEditFollowsTheFolderListAndAClickOnlySelects) {
    TVantorelForm& f = StartWithFolder();
    ::CreateDirectoryW((dir / L"Alpha").c_str(), nullptr);
    ::CreateDirectoryW((dir / L"Beta").c_str(), nullptr);
    // This file exists only to show that the file list follows the opened folder. The list is
    // expected to be disabled.
    testsupport::WriteFileBytes(dir / L"Beta\\shot.bmp", "x");
    std::wstring afterClick, afterDoubleClick, selected, current;
    std::vector<std::wstring> files;
    bool filesEnabled = true;
    ASSERT_TRUE(Browse(f, [&](TDirSelectDlg& d) {
        ClickItem(d.DirectoryListBox1, IndexOfPath(d.DirectoryListBox1, dir / L"Alpha"));
        afterClick = d.EditFileName.Text();
        DoubleClickItem(d.DirectoryListBox1, IndexOfPath(d.DirectoryListBox1, dir / L"Beta"));
        afterDoubleClick = d.EditFileName.Text();
        selected = d.DirectoryListBox1.GetItemPath(d.DirectoryListBox1.ItemIndex());
        current = ui::CurrentDirectory();
        for (int i = 0; i < d.FileListBox1.Count(); ++i) files.push_back(d.FileListBox1.Item(i));
        filesEnabled = d.FileListBox1.Enabled();
        ClickButton(d.CancelBtn);
    }));
    EXPECT_EQ(afterClick, Dir());
    EXPECT_EQ(afterDoubleClick, dir / L"Beta");
    EXPECT_EQ(selected, dir / L"Beta");
    EXPECT_EQ(current, dir / L"Beta");
    EXPECT_EQ(files, std::vector<std::wstring>{L"shot.bmp"});
    EXPECT_FALSE(filesEnabled);
}

// The dialog starts on the temporary folder's drive. Another drive is picked through the combo
// box, and the folder list, the edit and the current folder must all move to that drive.
TEST_F(FolderDialog, TheDriveListMovesTheFolderList) {
    TVantorelForm& f = StartWithFolder();
    wchar_t start = 0, chosen = 0;
    std::wstring edit, list, current;
    ASSERT_TRUE(Browse(f, [&](TDirSelectDlg& d) {
        start = d.DriveComboBox1.Drive();
        // The first other drive whose root can be read, chosen as a user picks from the list.
        HWND box = d.DriveComboBox1.Handle();
        // The first character of each item's text is taken as its drive letter. The start drive is
        // skipped, and so is any drive whose root cannot be read, such as an empty removable
        // drive.
        for (int i = 0; i < d.DriveComboBox1.Count() && !chosen; ++i) {
            std::wstring root{d.DriveComboBox1.Item(i)[0], L':', L'\\'};
            if (root[0] == start || !ui::DirectoryExists(root)) continue;
            ::SendMessageW(box, CB_SETCURSEL, i, 0);
            ::SendMessageW(d.Handle(), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(box), CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(box));
            // chosen is read back from the control after the change notification. The loop stops
            // at the first drive the box accepts.
            chosen = d.DriveComboBox1.Drive();
        }
        edit = d.EditFileName.Text();
        list = d.DirectoryListBox1.Directory();
        current = ui::CurrentDirectory();
        ClickButton(d.CancelBtn);
    }));
    EXPECT_EQ(start, ui::DriveLetter(dir.Path()));
    // This fails on a machine with only one readable drive.
    ASSERT_NE(chosen, 0) << "no second drive to choose";
    EXPECT_NE(chosen, start);
    EXPECT_EQ(ui::DriveLetter(list), chosen);
    EXPECT_EQ(edit, list);
    EXPECT_EQ(current, list);
}

// An empty text and a text of spaces are each rejected with their own box on OK, so two boxes come
// and the dialog stays open. Only the first box's text is checked.
TEST_F(FolderDialog, AnEmptyFieldIsNotTakenAsTheDrivesRoot) {
    TVantorelForm& f = StartWithFolder();
    bool stayedOpen = false;
    ASSERT_TRUE(Browse(f, [&](TDirSelectDlg& d) {
        for (const wchar_t* text : {L"", L"   "}) {
            d.EditFileName.SetText(text);
            ClickButton(d.OKBtn);
        }
        stayedOpen = OpenDialog() == &d;
        ClickButton(d.CancelBtn);
    }));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(f.EditFolder.Text(), L"D:\\Before\\");
    ASSERT_EQ(ShownMessages().size(), 2u);
    EXPECT_EQ(ShownMessages()[0].text, L"ﾌｫﾙﾀﾞ名を入力してください。");
}

// Windows drops trailing dots and spaces from each part of a name it creates, so "Mid. \Made."
// becomes Mid\Made. The field must get the real name, with no failure box after the question.
TEST_F(FolderDialog, ANameEndingInSpacesOrDotsGivesTheFolderTheSystemMakes) {
    const struct {
        const wchar_t* typed;
        const wchar_t* made;
    } cases[] = {{L"Made. ", L"Made"}, {L"Made..", L"Made"}, {L"Made  ", L"Made"}, {L"Mid. \\Made.", L"Mid\\Made"}};
    TVantorelForm& f = StartWithFolder();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.typed)));
        ShownMessages().clear();
        f.EditFolder.SetText(L"D:\\Before\\");
        ASSERT_TRUE(Browse(f, [&](TDirSelectDlg& d) {
            d.EditFileName.SetText(dir / c.typed);
            ClickButton(d.OKBtn);
        }));
        ASSERT_EQ(ShownMessages().size(), 1u);  // the question; no failure after it
        EXPECT_EQ(ShownMessages()[0].flags, kQuestion);
        EXPECT_TRUE(ui::DirectoryExists(dir / c.made));
        EXPECT_EQ(f.EditFolder.Text(), dir / c.made + L"\\");
        ::RemoveDirectoryW((dir / c.made).c_str());
    }
}
