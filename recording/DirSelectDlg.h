#pragma once
// The folder dialog of the recording row: the user picks or types a folder; a missing one
// is created, with its missing parents, when the user agrees.
#include <string>

#include "ui/DirectoryListBox.h"
#include "ui/DriveComboBox.h"
#include "ui/FileListBox.h"
#include "ui/Form.h"
#include "ui/Panel.h"
#include "ui/StdCtrls.h"

class TDirSelectDlg : public ui::TForm {
public:
    explicit TDirSelectDlg(ui::TForm* owner);

    // Controls in tab order; the frame first, so that it lies behind the rest.
    ui::TBevelFrame Bevel1;
    ui::TLabel Label1;
    ui::TEdit EditFileName;
    ui::TDriveComboBox DriveComboBox1;
    ui::TDirectoryListBox DirectoryListBox1;
    ui::TFileListBox FileListBox1;
    ui::TBitBtn OKBtn;
    ui::TBitBtn CancelBtn;
    ui::TBitBtn NetConnectBtn;

    void FormCreate();
    void DirectoryListBox1Change();
    void DirectoryListBox1DblClick();
    void OKBtnClick();
    void NetConnectBtnClick();

private:
    void Arrange();
    void ShowSelectedFolder();
};

// The folder a text of the dialog names, absolute and ending in '\'. The text names the same
// folder as it does with a '\' after it (so "C:" is the drive's root, not its current folder).
std::wstring ChosenFolderPath(const std::wstring& text);
