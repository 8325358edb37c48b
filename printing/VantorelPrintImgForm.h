#pragma once
// The print dialog of the Viewer page: BMP and JPEG files of a folder are moved from the
// source list into the print list, previewed, and printed down the pages of one document.
#include <string>

#include "ui/ComboBox.h"
#include "ui/DirectoryListBox.h"
#include "ui/DriveComboBox.h"
#include "ui/FileListBox.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/ListBox.h"
#include "ui/Panel.h"
#include "ui/StdCtrls.h"

namespace ui {
class TBitmap;
class TPrinter;
}  // namespace ui

class TPrintImgForm : public ui::TForm {
public:
    explicit TPrintImgForm(ui::TForm* owner);

    // Controls in tab order, parents first.
    ui::TPanel Panel1;
    ui::TLabel SrcLabel;
    ui::TLabel DstLabel;
    ui::TDriveComboBox SrcDriveComboBox;
    ui::TDirectoryListBox SrcDirectoryListBox;
    ui::TFileListBox SrcFileListBox;
    ui::TListBox SrcList;
    ui::TComboBox FilterComboBox;
    ui::TBitBtn IncludeBtn;
    ui::TBitBtn IncAllBtn;
    ui::TBitBtn ExcludeBtn;
    ui::TBitBtn ExAllBtn;
    ui::TListBox DstList;
    ui::TBitBtn PrintBtn;
    ui::TBitBtn CancelBtn;
    ui::TBitBtn StretchBtn;
    ui::TScrollBox ScrollBoxImage;
    ui::TImage ImagePreview;

    // Opens the folder in the source controls; a folder that is not one of the file system
    // (a virtual folder of the shell) leaves them in the process's current folder.
    void SetStartDirectory(const std::wstring& dir);
    const std::wstring& Directory() const { return FDirectory; }
    // Which list the preview follows: 0 the source list, 1 the print list, -1 none.
    int PreviewSource() const { return FPreviewSource; }

    void FormCreate();
    void SrcFileListBoxChange();
    void IncludeBtnClick();
    void ExcludeBtnClick();
    void IncAllBtnClick();
    void ExcAllBtnClick();
    void SrcListClick();
    void DstListClick();
    void StretchBtnClick();
    void ScrollBoxImageResize();
    void PrintBtnClick();
    // Places one picture at y (dots, moved on past it) on the printer's current or next
    // page; returns how far y moved.
    int PrintPicture(const ui::TBitmap& picture, int& y, ui::TPrinter& printer);

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Arrange();
    void SetFileItem();
    void MoveSelected(ui::TListBox& list, ui::TListBox& items);
    void MoveAll(ui::TListBox& list, ui::TListBox& items);
    void ForgetPreviewOfEmptyList();
    int GetFirstSelection(const ui::TListBox& list) const;
    void SetItem(ui::TListBox& list, int index);
    void SetButtons();
    void SetImage(ui::TListBox& list);
    void LoadPreviewPicture(const std::wstring& file);
    ui::TListBox* PreviewList();
    void RefitPreview();

    std::wstring FDirectory;
    int FPreviewSource = -1;
    std::wstring FPreviewFile;  // the file whose picture the preview holds
};
