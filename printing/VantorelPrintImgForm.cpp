#include "printing/VantorelPrintImgForm.h"

#include <algorithm>
#include <iterator>

#include "imagefile/PictureFile.h"
#include "printing/PrintLayout.h"
#include "ui/FileIO.h"
#include "ui/FileSystem.h"
#include "ui/FilterChoices.h"
#include "ui/Folders.h"
#include "ui/Handles.h"
#include "ui/Printer.h"
#include "ui/Screen.h"
#include "ui/Text.h"

namespace {

constexpr ui::TFilterChoice kFilterChoices[] = {
    {L"すべてのﾌｧｲﾙ (*.BMP/*.JPG/*.PNG)", L"*.BMP;*.JPG;*.PNG"},
    {L"BMPﾌｧｲﾙ(*.BMP)", L"*.BMP"},
    {L"JPEGﾌｧｲﾙ(*.JPG)", L"*.JPG"},
    {L"PNGﾌｧｲﾙ(*.PNG)", L"*.PNG"},
};

// The panel holds three columns: the source controls, the move buttons, the print list;
// the action buttons stand in a row along its bottom. The preview takes the rest.
constexpr int kClientWidth = 760, kClientHeight = 440;
constexpr int kMargin = 8;
constexpr int kGap = 4;
constexpr int kColumnWidth = 180;
constexpr int kMoveColumnWidth = 32, kMoveGap = 6;
constexpr int kPanelWidth = kMargin + kColumnWidth + kMoveGap + kMoveColumnWidth + kMoveGap + kColumnWidth + kMargin;
constexpr int kMoveLeft = kMargin + kColumnWidth + kMoveGap;
constexpr int kDstLeft = kMoveLeft + kMoveColumnWidth + kMoveGap;
constexpr int kLabelTop = 8, kLabelHeight = 14;
constexpr int kListsTop = kLabelTop + kLabelHeight + kGap;
constexpr int kFolderListHeight = 110;
constexpr int kButtonWidth = 90, kButtonHeight = 25;
constexpr int kMoveButtonHeight = 25;

constexpr const wchar_t* kFitCaption = L"原寸";
constexpr const wchar_t* kActualSizeCaption = L"縮小";

// Unlike the other dialogs it can be resized and maximised: the preview grows with it.
ui::TForm::Params PrintDialogParams(ui::TForm* owner) {
    ui::TForm::Params params;
    params.className = L"TPrintImgForm";
    params.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX;
    params.owner = owner;
    return params;
}

// A width in device units of the surface as tenths of a millimetre, by the surface's own
// metric mapping; the surface stays in that mapping.
int WidthInTenthsOfMillimetre(HDC dc, int width) {
    ::SetMapMode(dc, MM_LOMETRIC);
    POINT size{width, 0};
    ::DPtoLP(dc, &size, 1);
    return size.x;
}

// The hourglass for the length of a scope.
class HourGlassCursor {
public:
    HourGlassCursor() { ui::Screen().SetScreenCursor(ui::crHourGlass); }
    ~HourGlassCursor() { ui::Screen().SetScreenCursor(ui::crDefault); }
    HourGlassCursor(const HourGlassCursor&) = delete;
    HourGlassCursor& operator=(const HourGlassCursor&) = delete;
};

}  // namespace

TPrintImgForm::TPrintImgForm(ui::TForm* owner)
    : ui::TForm(PrintDialogParams(owner)),
      Panel1(this, ui::TAlign::Left, 0, 0, kPanelWidth, kClientHeight),
      SrcLabel(&Panel1, L"転送元ﾘｽﾄ :", kMargin, kLabelTop, 0, kLabelHeight),
      DstLabel(&Panel1, L"転送先ﾘｽﾄ :", kDstLeft, kLabelTop, 0, kLabelHeight),
      SrcDriveComboBox(&Panel1, kMargin, kListsTop, kColumnWidth, 200),
      SrcDirectoryListBox(&Panel1, kMargin, 0, kColumnWidth, kFolderListHeight),
      SrcFileListBox(&Panel1, kMargin, 0, kColumnWidth, 0),
      SrcList(&Panel1, kMargin, 0, kColumnWidth, 0, {.multiSelect = true, .sorted = true}),
      FilterComboBox(&Panel1, kMargin, 0, kColumnWidth, 200, ui::TComboBox::Kind::ListOnly),
      IncludeBtn(&Panel1, L">", kMoveLeft, 0, kMoveColumnWidth, kMoveButtonHeight),
      IncAllBtn(&Panel1, L">>", kMoveLeft, 0, kMoveColumnWidth, kMoveButtonHeight),
      ExcludeBtn(&Panel1, L"<", kMoveLeft, 0, kMoveColumnWidth, kMoveButtonHeight),
      ExAllBtn(&Panel1, L"<<", kMoveLeft, 0, kMoveColumnWidth, kMoveButtonHeight),
      DstList(&Panel1, kDstLeft, kListsTop, kColumnWidth, 0, {.multiSelect = true}),
      PrintBtn(&Panel1, L"印刷(&P)", kMargin, 0, kButtonWidth, kButtonHeight),
      CancelBtn(&Panel1, L"ｷｬﾝｾﾙ", (kPanelWidth - kButtonWidth) / 2, 0, kButtonWidth, kButtonHeight),
      StretchBtn(&Panel1, kFitCaption, kDstLeft + kColumnWidth - kButtonWidth, 0, kButtonWidth, kButtonHeight),
      ScrollBoxImage(this, ui::TAlign::Client),
      ImagePreview(&ScrollBoxImage, ui::TAlign::None, 0, 0, 0, 0, {.stretch = true}) {
    SetText(L"選択ｲﾒｰｼﾞの印刷");
    SetClientSize(kClientWidth, kClientHeight);
    CenterOnScreen();
    KeepInWorkArea();
    SrcLabel.FitToText();
    DstLabel.FitToText();

    SrcDriveComboBox.SetDirList(&SrcDirectoryListBox);
    SrcDirectoryListBox.SetFileList(&SrcFileListBox);
    ui::SetFilterChoices(FilterComboBox, kFilterChoices);
    SrcFileListBox.SetMask(ui::FilterMask(kFilterChoices, 0));
    ExcludeBtn.SetEnabled(false);
    ExAllBtn.SetEnabled(false);
    PrintBtn.SetEnabled(false);
    PrintBtn.SetDefault(true);
    ActiveControl = &SrcList;

    Panel1.OnResize = [this] { Arrange(); };
    SrcFileListBox.OnChange = [this] { SrcFileListBoxChange(); };
    FilterComboBox.OnChange = [this] {
        int choice = FilterComboBox.ItemIndex();
        if (choice >= 0) SrcFileListBox.SetMask(ui::FilterMask(kFilterChoices, choice));
    };
    SrcList.OnClick = [this] { SrcListClick(); };
    DstList.OnClick = [this] { DstListClick(); };
    IncludeBtn.OnClick = [this] { IncludeBtnClick(); };
    IncAllBtn.OnClick = [this] { IncAllBtnClick(); };
    ExcludeBtn.OnClick = [this] { ExcludeBtnClick(); };
    ExAllBtn.OnClick = [this] { ExcAllBtnClick(); };
    PrintBtn.OnClick = [this] { PrintBtnClick(); };
    CancelBtn.OnClick = [this] { SetModalResult(ui::mrCancel); };
    StretchBtn.OnClick = [this] { StretchBtnClick(); };
    ScrollBoxImage.OnResize = [this] { ScrollBoxImageResize(); };
    // On a change of scale the system's suggested place is the one to take: during a drag
    // between monitors it follows the mouse, and a dialog cut to fit at one scale would
    // stay small at the next. The labels' widths are measured in the new font.
    OnDpiChanged = [this] {
        SrcLabel.FitToText();
        DstLabel.FitToText();
        Arrange();
    };
    // A monitor gone, or its resolution or task bar changed, may leave the dialog off it.
    MessageMap[WM_DISPLAYCHANGE] = [this](ui::TMessage&) { KeepInWorkArea(); };
    MessageMap[WM_SETTINGCHANGE] = [this](ui::TMessage& m) {
        if (m.WParam == SPI_SETWORKAREA) KeepInWorkArea();
    };
    Arrange();
    FormCreate();
    SetFileItem();
}

// The lists take the panel's height; the move buttons stay in the middle of it.
void TPrintImgForm::Arrange() {
    const int height = Panel1.Height();
    const int buttonTop = height - kMargin - kButtonHeight;
    const int filterTop = buttonTop - kMargin - FilterComboBox.WindowHeight();
    const int folderTop = kListsTop + SrcDriveComboBox.WindowHeight() + kGap;
    const int srcTop = folderTop + kFolderListHeight + kGap;
    SrcDirectoryListBox.SetBounds(kMargin, folderTop, kColumnWidth, kFolderListHeight);
    SrcList.SetBounds(kMargin, srcTop, kColumnWidth, std::max(filterTop - kGap - srcTop, 0));
    FilterComboBox.SetBounds(kMargin, filterTop, kColumnWidth, FilterComboBox.Height());
    DstList.SetBounds(kDstLeft, kListsTop, kColumnWidth,
                      std::max(filterTop + FilterComboBox.WindowHeight() - kListsTop, 0));
    int moveTop = (kListsTop + filterTop) / 2 - (4 * kMoveButtonHeight + 3 * kMoveGap) / 2;
    for (ui::TBitBtn* button : {&IncludeBtn, &IncAllBtn, &ExcludeBtn, &ExAllBtn}) {
        button->SetBounds(kMoveLeft, moveTop, kMoveColumnWidth, kMoveButtonHeight);
        moveTop += kMoveButtonHeight + kMoveGap;
    }
    for (ui::TBitBtn* button : {&PrintBtn, &CancelBtn, &StretchBtn})
        button->SetBounds(button->Left(), buttonTop, kButtonWidth, kButtonHeight);
}

// Enter reaches the print button only while it can print; Esc cancels.
LRESULT TPrintImgForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND && lp == 0 && LOWORD(wp) == IDOK) {
        if (PrintBtn.Enabled()) PrintBtnClick();
        return 0;
    }
    return ui::TForm::WndProc(msg, wp, lp);
}

void TPrintImgForm::FormCreate() {
    FPreviewSource = -1;
    // The file list only feeds the source list: it lies under it, out of sight.
    SrcFileListBox.SetBounds(SrcList.Left(), SrcList.Top(), SrcList.Width(), SrcList.Height());
    SrcFileListBox.Hide();
}

void TPrintImgForm::SetStartDirectory(const std::wstring& dir) {
    std::wstring expanded = dir.empty() ? std::wstring() : ui::ExpandFileName(dir);
    FDirectory = !expanded.empty() && ui::DirectoryExists(ui::IncludeTrailingBackslash(expanded))
                     ? expanded
                     : ui::CurrentDirectory();
    // The drive box follows the folder list to the folder's drive.
    SrcDirectoryListBox.SetDirectory(FDirectory);
}

void TPrintImgForm::SrcFileListBoxChange() { SetFileItem(); }

void TPrintImgForm::SetFileItem() {
    SrcList.BeginUpdate();
    SrcList.Clear();
    DstList.Clear();
    for (int i = 0; i < SrcFileListBox.Count(); ++i) SrcList.Add(SrcFileListBox.Item(i));
    SrcList.EndUpdate();
    FPreviewFile.clear();  // names are of the folder's files, and the folder may be another
    ForgetPreviewOfEmptyList();
    SetButtons();
    PrintBtn.SetEnabled(false);
}

void TPrintImgForm::MoveSelected(ui::TListBox& list, ui::TListBox& items) {
    for (int i = list.Count() - 1; i >= 0; --i) {
        if (!list.Selected(i)) continue;
        items.Add(list.Item(i), list.ItemData(i));
        list.Delete(i);
    }
}

int TPrintImgForm::GetFirstSelection(const ui::TListBox& list) const {
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Selected(i)) return i;
    }
    return -1;
}

void TPrintImgForm::SetItem(ui::TListBox& list, int index) {
    ::SetFocus(list.Handle());
    const int last = list.Count() - 1;
    if (index == -1) {
        index = 0;
    } else if (index > last) {
        index = last;
    }
    list.SetItemIndex(index);
    SetButtons();
    SetImage(list);
}

void TPrintImgForm::SetButtons() {
    const bool sources = SrcList.Count() > 0, listed = DstList.Count() > 0;
    IncludeBtn.SetEnabled(sources);
    IncAllBtn.SetEnabled(sources);
    ExcludeBtn.SetEnabled(listed);
    ExAllBtn.SetEnabled(listed);
}

void TPrintImgForm::IncludeBtnClick() {
    int index = GetFirstSelection(SrcList);
    MoveSelected(SrcList, DstList);
    ForgetPreviewOfEmptyList();
    SetItem(SrcList, index);
    PrintBtn.SetEnabled(DstList.Count() > 0);
}

void TPrintImgForm::ExcludeBtnClick() {
    int index = GetFirstSelection(DstList);
    MoveSelected(DstList, SrcList);
    ForgetPreviewOfEmptyList();
    SetItem(DstList, index);
    PrintBtn.SetEnabled(DstList.Count() > 0);
}

void TPrintImgForm::IncAllBtnClick() { MoveAll(SrcList, DstList); }

void TPrintImgForm::ExcAllBtnClick() { MoveAll(DstList, SrcList); }

// Every item, in order, to the other list; the preview that followed the emptied list goes.
void TPrintImgForm::MoveAll(ui::TListBox& list, ui::TListBox& items) {
    for (int i = 0; i < list.Count(); ++i) items.Add(list.Item(i), list.ItemData(i));
    list.Clear();
    ForgetPreviewOfEmptyList();
    SetItem(list, 0);
    SetImage(list);
    PrintBtn.SetEnabled(DstList.Count() > 0);
}

// A list that lost all its items is followed no more: a refill must not make a resize
// preview an item nobody clicked.
void TPrintImgForm::ForgetPreviewOfEmptyList() {
    if (ui::TListBox* list = PreviewList(); list && list->Count() == 0) FPreviewSource = -1;
}

void TPrintImgForm::SrcListClick() {
    FPreviewSource = 0;
    FPreviewFile.clear();  // a click reads the file afresh
    SetImage(SrcList);
}

void TPrintImgForm::DstListClick() {
    FPreviewSource = 1;
    FPreviewFile.clear();
    SetImage(DstList);
}

ui::TListBox* TPrintImgForm::PreviewList() {
    if (FPreviewSource == 0) return &SrcList;
    if (FPreviewSource == 1) return &DstList;
    return nullptr;
}

void TPrintImgForm::SetImage(ui::TListBox& list) {
    if (list.Count() == 0) {
        FPreviewFile.clear();
        ImagePreview.Picture().Clear();
        ImagePreview.PictureChanged();
        return;
    }
    RECT client{};
    ::GetClientRect(ScrollBoxImage.Handle(), &client);
    const int side = std::min(client.right, client.bottom);
    ImagePreview.Hide();
    LoadPreviewPicture(list.Item(std::max(list.ItemIndex(), 0)));
    if (ImagePreview.AutoSize()) {
        ImagePreview.PictureChanged();
    } else {
        const ui::TBitmap& picture = ImagePreview.Picture();
        SIZE fitted = printing::FitPreviewSize(picture.Width(), picture.Height(), side);
        ImagePreview.SetPixelSize(fitted.cx, fitted.cy);
        ImagePreview.PictureChanged();
    }
    ImagePreview.Show();
    StretchBtn.SetEnabled(true);
}

// The file is read and decoded once for as long as it stays the previewed one: a resize
// refits the picture it has, also when the file has gone meanwhile.
void TPrintImgForm::LoadPreviewPicture(const std::wstring& file) {
    if (file == FPreviewFile) return;
    FPreviewFile = file;
    ImagePreview.Picture().Clear();
    // A bare name: the folder list made its folder the current one. A file that cannot be
    // read is reported once; the refits after it show nothing. Transparent pixels show the
    // paper, in the preview as on the page.
    ImagePreview.Picture() = imagefile::LoadPictureFile(file, imagefile::kPaperWhite);
}

void TPrintImgForm::RefitPreview() {
    if (ui::TListBox* list = PreviewList()) SetImage(*list);
    StretchBtn.SetText(kFitCaption);
}

void TPrintImgForm::StretchBtnClick() {
    const bool actualSize = !ImagePreview.AutoSize();
    ImagePreview.SetStretch(!actualSize);
    ImagePreview.SetAutoSize(actualSize);
    if (actualSize) {
        StretchBtn.SetText(kActualSizeCaption);
    } else {
        RefitPreview();
    }
}

void TPrintImgForm::ScrollBoxImageResize() {
    if (!ImagePreview.AutoSize()) RefitPreview();
}

void TPrintImgForm::PrintBtnClick() {
    HourGlassCursor hourGlass;
    ui::TPrinter printer;
    printer.Title = L"Vantorel";
    printer.BeginDoc();
    int y = printing::kPrintTop;
    // A file that cannot be loaded ends the run here: the printer drops the document.
    for (int i = 0; i < DstList.Count(); ++i)
        PrintPicture(imagefile::LoadPictureFile(DstList.Item(i), imagefile::kPaperWhite), y, printer);
    printer.EndDoc();
    SetModalResult(ui::mrOk);
}

int TPrintImgForm::PrintPicture(const ui::TBitmap& picture, int& y, ui::TPrinter& printer) {
    int shown = 0;
    {
        ui::WindowDC screen(Handle());
        shown = WidthInTenthsOfMillimetre(screen.get(), picture.Width());
    }
    HDC dc = printer.Handle();
    const int printed = WidthInTenthsOfMillimetre(dc, picture.Width());
    const int usable = WidthInTenthsOfMillimetre(dc, printer.PageWidth() - printing::kPrintWidthAllowance);
    printing::TPicturePlacement place =
        printing::PlacePicture(shown, printed, usable, picture.Height(), printer.PageHeight(), y);
    if (place.newPage) printer.NewPage();
    ::SetMapMode(dc, MM_ISOTROPIC);
    ::SetWindowExtEx(dc, place.windowExtent, place.windowExtent, nullptr);
    ::SetViewportExtEx(dc, place.viewportExtent, place.viewportExtent, nullptr);
    printer.Draw(place.left, place.top, picture.Width(), picture.Height(), picture);
    const int advanced = place.nextY - y;
    y = place.nextY;
    return advanced;
}
