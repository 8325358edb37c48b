#include "recording/DirSelectDlg.h"

#include <winnetwk.h>

#include "ui/Application.h"
#include "ui/FileIO.h"
#include "ui/FileSystem.h"
#include "ui/Folders.h"
#include "ui/Text.h"

namespace {

// The framed left part holds the label and edit in a row, under them the drive box over the
// folder list, and the file list beside them; the buttons stand in a column on the right.
constexpr int kClientWidth = 484, kClientHeight = 180;
constexpr int kMargin = 8;  // from the dialog's edges
constexpr int kInset = 8;   // from the frame to the controls inside it
constexpr int kGap = 4;     // between neighbours inside the frame
constexpr int kFrameLeft = kMargin, kFrameTop = kMargin, kFrameWidth = 364;
constexpr int kFrameRight = kFrameLeft + kFrameWidth, kFrameBottom = kClientHeight - kMargin;
constexpr int kInnerLeft = kFrameLeft + kInset, kInnerRight = kFrameRight - kInset;
constexpr int kInnerBottom = kFrameBottom - kInset;
constexpr int kEditTop = kFrameTop + kInset;
constexpr int kLabelDrop = 4;            // a label sits a little lower than the field beside it
constexpr int kListsTop = 45;            // the drive box and the file list
constexpr int kFolderColumnWidth = 176;  // the drive box and the folder list
constexpr int kButtonWidth = 96, kButtonHeight = 25;
constexpr int kButtonLeft = kClientWidth - kMargin - kButtonWidth;

void SetControlId(ui::TControl& control, int id) { ::SetWindowLongPtrW(control.Handle(), GWLP_ID, id); }

}  // namespace

TDirSelectDlg::TDirSelectDlg(ui::TForm* owner)
    : ui::TForm(ui::TForm::DialogParams(L"TDirSelectDlg", owner)),
      Bevel1(this, kFrameLeft, kFrameTop, kFrameWidth, kFrameBottom - kFrameTop),
      Label1(this, L"ﾌｫﾙﾀﾞ(&F)", kInnerLeft, kEditTop + kLabelDrop, 0, 16),
      EditFileName(this, 0, kEditTop, 0, 21),
      DriveComboBox1(this, kInnerLeft, kListsTop, kFolderColumnWidth, 200),
      DirectoryListBox1(this, kInnerLeft, 0, kFolderColumnWidth, 0),
      FileListBox1(this, kInnerLeft + kFolderColumnWidth + kGap * 2, kListsTop, 0, kInnerBottom - kListsTop),
      OKBtn(this, L"OK", kButtonLeft, kMargin, kButtonWidth, kButtonHeight),
      CancelBtn(this, L"ｷｬﾝｾﾙ", kButtonLeft, kMargin + kButtonHeight + 6, kButtonWidth, kButtonHeight),
      NetConnectBtn(this, L"ﾈｯﾄﾜｰｸ(&N)...", kButtonLeft, kFrameBottom - kButtonHeight, kButtonWidth, kButtonHeight) {
    SetText(L"ﾌｫﾙﾀﾞ選択ﾀﾞｲｱﾛｸﾞ");
    SetClientSize(kClientWidth, kClientHeight);
    CenterOnScreen();
    Arrange();

    DriveComboBox1.SetDirList(&DirectoryListBox1);
    DirectoryListBox1.SetFileList(&FileListBox1);
    // The files are there to show where the user is, not to be chosen.
    FileListBox1.SetEnabled(false);

    // Enter and Esc reach the buttons through these ids.
    OKBtn.SetDefault(true);
    SetControlId(OKBtn, IDOK);
    SetControlId(CancelBtn, IDCANCEL);
    ActiveControl = &EditFileName;

    DirectoryListBox1.OnChange = [this] { DirectoryListBox1Change(); };
    DirectoryListBox1.OnDblClick = [this] { DirectoryListBox1DblClick(); };
    OKBtn.OnClick = [this] { OKBtnClick(); };
    CancelBtn.OnClick = [this] { SetModalResult(ui::mrCancel); };
    NetConnectBtn.OnClick = [this] { NetConnectBtnClick(); };
    FormCreate();
}

// The label takes the room its text needs, the edit the rest of its row; the folder list
// starts under the drive box, whose height the system sets from its items.
void TDirSelectDlg::Arrange() {
    Label1.FitToText();
    int editLeft = Label1.Left() + Label1.Width() + kGap;
    EditFileName.SetBounds(editLeft, EditFileName.Top(), kInnerRight - editLeft, EditFileName.Height());
    int folderTop = kListsTop + DriveComboBox1.WindowHeight() + kGap;
    DirectoryListBox1.SetBounds(kInnerLeft, folderTop, kFolderColumnWidth, kInnerBottom - folderTop);
    FileListBox1.SetWidth(kInnerRight - FileListBox1.Left());
}

void TDirSelectDlg::ShowSelectedFolder() {
    EditFileName.SetText(DirectoryListBox1.GetItemPath(DirectoryListBox1.ItemIndex()));
}

void TDirSelectDlg::FormCreate() { ShowSelectedFolder(); }

void TDirSelectDlg::DirectoryListBox1Change() { ShowSelectedFolder(); }

void TDirSelectDlg::DirectoryListBox1DblClick() { ShowSelectedFolder(); }

void TDirSelectDlg::OKBtnClick() {
    // An empty text would name the current drive's root, which nobody chose.
    if (EditFileName.Text().find_first_not_of(L' ') == std::wstring::npos) {
        ui::Application().MessageBox(L"ﾌｫﾙﾀﾞ名を入力してください。", L"ﾌｫﾙﾀﾞ選択ﾀﾞｲｱﾛｸﾞ", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The folder is looked for, made and taken over under the name the system gives it.
    const std::wstring folder = ui::WithoutTrailingDotsAndBlanks(EditFileName.Text());
    if (folder != EditFileName.Text()) EditFileName.SetText(folder);
    if (!ui::DirectoryExists(ui::IncludeTrailingBackslash(folder))) {
        int answer = ui::Application().MessageBox(L"ﾃﾞｨﾚｸﾄﾘ(" + folder + L")は存在しません。\n新たに作成しますか。",
                                                  L"ﾃﾞｨﾚｸﾄﾘ作成の確認", MB_OKCANCEL | MB_ICONEXCLAMATION);
        if (answer != IDOK) return;
        // A text the system cannot take as a path (bad characters, a missing drive, too
        // long) fails here like any folder that cannot be made.
        if (!ui::ForceDirectories(folder) || !ui::DirectoryExists(ui::IncludeTrailingBackslash(folder))) {
            ui::Application().MessageBox(L"ﾃﾞｨﾚｸﾄﾘを作成できませんでした。", L"ﾃﾞｨﾚｸﾄﾘの作成", MB_OK | MB_ICONSTOP);
            return;
        }
    }
    SetModalResult(ui::mrOk);
}

void TDirSelectDlg::NetConnectBtnClick() {
    ::WNetConnectionDialog(Handle(), RESOURCETYPE_DISK);
    // A drive connected there joins the drive list.
    DriveComboBox1.UpdateDrives();
}

std::wstring ChosenFolderPath(const std::wstring& text) {
    return ui::IncludeTrailingBackslash(ui::ExpandFileName(ui::IncludeTrailingBackslash(text)));
}
