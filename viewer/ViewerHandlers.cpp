// The Viewer page: folders in the tree and the list, the shown file, copying it back to
// the clipboard and deleting files.
#include <windows.h>

#include "app/VantorelMainForm.h"
#include "imagefile/PictureFile.h"
#include "ui/Clipboard.h"
#include "ui/Exception.h"
#include "ui/FilterChoices.h"

namespace {

constexpr ui::TFilterChoice kFilterChoices[] = {
    {L"BMP/JPEG/PNGﾌｧｲﾙ(*.BMP/*.JPG/*.PNG)", L"*.BMP;*.JPG;*.PNG"},
    {L"BMPﾌｧｲﾙ(*.BMP)", L"*.BMP"},
    {L"JPEGﾌｧｲﾙ(*.JPG)", L"*.JPG"},
    {L"PNGﾌｧｲﾙ(*.PNG)", L"*.PNG"},
    {L"すべてのﾌｧｲﾙ (*.*)", L"*.*"},
};

std::wstring MaskOf(int choice) { return ui::FilterMask(kFilterChoices, choice); }

void FindListFolderInTree(viewer::TSHTreeView& tree, const viewer::TSHListView& list) {
    if (LPCITEMIDLIST folder = list.GetFolder()) tree.SearchID(viewer::CopyItemIDs(folder).get());
}

}  // namespace

void TVantorelForm::WireViewerEvents() {
    ui::SetFilterChoices(FilterComboBox, kFilterChoices);
    SHListView1.SetViewStyle(ui::TViewStyle::Report);
    SHListView1.ShowFolders = false;
    SHListView1.Execute = false;
    SHListView1.SetFilter(MaskOf(0));

    SHTreeView1.OnClick = [this] { SHTreeView1Click(); };
    SHTreeView1.OnKeyUp = [this](WORD& key, unsigned shift) { SHTreeView1KeyUp(key, shift); };
    SHListView1.OnClick = [this] { SHListView1Click(); };
    SHListView1.OnDblClick = [this] { SHListView1DblClick(); };
    SHListView1.OnKeyUp = [this](WORD& key, unsigned shift) { SHListView1KeyUp(key, shift); };
    SHListView1.OnFilterChange = [this] { SHListView1FilterChange(); };
    FilterComboBox.OnChange = [this] { FilterComboBoxChange(); };
    BitBtnToClip.OnClick = [this] { BitBtnToClipClick(); };
    BitBtnPrint.OnClick = [this] { BitBtnPrintClick(); };
    ImageView.OnDblClick = [this] { BitBtnToClipClick(); };
    ScrollBox3.OnDblClick = [this] { BitBtnToClipClick(); };
    Panel7.OnResize = [this] { Panel7Resize(); };
}

void TVantorelForm::TabSheetViewerShow() {
    SetViewerMenuItemsVisible(false);
    if (FFolderChanged) {
        SHListView1.SetDirectoryName(EditFolder.Text());
        FFolderChanged = false;
    }
    SHListView1.Update();
    // Only the tree follows the list: a file still selected (its folder gone, so no reload)
    // must not go to the clipboard as a double-click would send it.
    FindListFolderInTree(SHTreeView1, SHListView1);
    SelectLastFile();
    SHListView1Click();
    ::SetFocus(SHTreeView1.Handle());
}

void TVantorelForm::SelectLastFile() {
    if (SHListView1.Count() > 0) SHListView1.SetSelected(SHListView1.Count() - 1);
}

void TVantorelForm::SHTreeView1Click() {
    viewer::TItemIDs* node = SHTreeView1.NodeData(SHTreeView1.Selected());
    if (!node) return;
    SHListView1.SetFolder(node->GetFullItemID().get());
    ImageView.Picture().Clear();
    ImageView.PictureChanged();
    SelectLastFile();
    SHListView1Click();
    if (SHListView1.Selected() < 0) EditFileName.SetText(MaskOf(FilterComboBox.ItemIndex()));
}

void TVantorelForm::SHTreeView1KeyUp(WORD&, unsigned) { SHTreeView1Click(); }

void TVantorelForm::SHListView1Click() {
    std::wstring path = SHListView1.GetFullPath();
    if (!path.empty()) ShowImageFile(path);
}

void TVantorelForm::SHListView1KeyUp(WORD& key, unsigned) {
    if (key != VK_DELETE) {
        SHListView1Click();
        return;
    }
    // At once and for good, as the key says: no question and no recycle bin.
    std::wstring path = SHListView1.GetFullPath();
    bool deleted = path.empty() || ::DeleteFileW(path.c_str());
    if (!path.empty()) SHListView1.Update();
    ImageView.Picture().Clear();
    ImageView.PictureChanged();
    // A read-only or open file stays in the list; the user is told why.
    if (!deleted) throw ui::Exception(L"ファイル " + path + L" を削除できません");
}

void TVantorelForm::SHListView1DblClick() {
    LPCITEMIDLIST folder = SHListView1.GetFolder();
    if (!folder) return;
    int selected = SHListView1.Selected();
    if (selected < 0) {
        FindListFolderInTree(SHTreeView1, SHListView1);
        return;
    }
    auto id = reinterpret_cast<LPCITEMIDLIST>(SHListView1.ItemData(selected));
    viewer::UniqueItemIdList item = id ? viewer::ConcatItemIDs(folder, id) : viewer::UniqueItemIdList();
    // A file has no node in the tree: its picture goes to the clipboard.
    if (!item || !SHTreeView1.SearchID(item.get())) BitBtnToClipClick();
}

void TVantorelForm::FilterComboBoxChange() {
    int choice = FilterComboBox.ItemIndex();
    if (choice >= 0) SHListView1.SetFilter(MaskOf(choice));
}

void TVantorelForm::SHListView1FilterChange() {
    if (SHTreeView1.Selected()) SHTreeView1Click();
}

void TVantorelForm::BitBtnToClipClick() {
    if (ImageView.Picture().Empty()) return;
    // The copy comes back through the viewer chain at once: shown, but not recorded again.
    bool recording = FRecording;
    FRecording = false;
    try {
        ui::Clipboard().SetBitmap(ImageView.Picture());
    } catch (...) {
        FRecording = recording;
        throw;
    }
    FRecording = recording;
}

void TVantorelForm::Panel7Resize() { EditFileName.SetWidth(Panel7.Width() - Panel8.Width() - 18); }

void TVantorelForm::ShowImageFile(const std::wstring& name) {
    EditFileName.SetText(name);
    DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    ImageView.Picture() = imagefile::LoadPictureFile(name, ::GetSysColor(COLOR_BTNFACE));
    ImageView.PictureChanged();
}
