/*
 * Lists the current folder's ancestors from the root down, one indent level each, followed by its
 * visible subfolders, in an owner-drawn list box with icons. Read rebuilds entries_ and the box's
 * items together, so item i is entry i. It then passes the directory on to any linked file list
 * and drive combo. Double-clicking an entry changes the process's current directory and reads the
 * list again.
 */
#include "ui/DirectoryListBox.h"

#include <algorithm>

#include "ui/DriveComboBox.h"
#include "ui/Exception.h"
#include "ui/FileListBox.h"
#include "ui/FileSystem.h"
#include "ui/Folders.h"
#include "ui/IconItems.h"
#include "ui/Text.h"

namespace ui {

namespace {

// Converted with ToPixels, so the indent scales with the DPI.
constexpr int kIndent = 10;  // a level

std::vector<std::wstring> SubfolderNames(const std::wstring& folder) {
    std::vector<std::wstring> names;
    ForEachFound(JoinPath(folder, L"*"), true, [&](const WIN32_FIND_DATAW& found) {
        // Hidden folders (the system's own among them) are not offered, as the shell does not.
        DWORD attributes = found.dwFileAttributes;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_HIDDEN))
            names.emplace_back(found.cFileName);
    });
    std::sort(names.begin(), names.end(),
              [](const std::wstring& a, const std::wstring& b) { return ::lstrcmpiW(a.c_str(), b.c_str()) < 0; });
    return names;
}

}  // namespace

TDirectoryListBox::TDirectoryListBox(TWinContainer* parent, int left, int top, int width, int height)
    : TListBox(parent, left, top, width, height, {.ownerDraw = true, .horizontalScroll = true}),
      directory_(CurrentDirectory()) {
    SetItemHeight(IconItemHeight(Handle()));
    Read();
}

void TDirectoryListBox::FontChanged() {
    TListBox::FontChanged();
    // Measured again in the new font and scale; the entries stay as they are, so the
    // linked file list is neither read again nor emptied.
    SetItemHeight(IconItemHeight(Handle()));
    MeasureWidth();
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

int TDirectoryListBox::IndentOf(const Entry& entry) const { return entry.level * ToPixels(kIndent); }

void TDirectoryListBox::MeasureWidth() {
    int widest = 0;
    for (const Entry& entry : entries_) widest = std::max(widest, IconItemWidth(Handle(), IndentOf(entry), entry.text));
    SetScrollWidth(widest);
}

TDirectoryListBox::~TDirectoryListBox() {
    // Clears the combo's pointer back to this list, so the combo no longer reaches it after
    // destruction.
    if (driveCombo_) driveCombo_->dirList_ = nullptr;
}

std::vector<TDirectoryListBox::Entry> TDirectoryListBox::ReadEntries() const {
    std::vector<Entry> entries;
    std::vector<std::wstring> chain = FolderChain(directory_);
    for (size_t level = 0; level < chain.size(); ++level) {
        // The root shows its full path and the path's own icon; deeper levels show only their last
        // name.
        bool root = level == 0;
        entries.push_back({chain[level], root ? chain[level] : ExtractFileName(chain[level]), static_cast<int>(level),
                           root ? PathIcon(chain[level]) : FolderIcon(true)});
    }
    // Subfolders sit one level below the last folder of the chain.
    const int level = static_cast<int>(chain.size());
    for (const std::wstring& name : SubfolderNames(directory_))
        entries.push_back({JoinPath(directory_, name), name, level, FolderIcon(false)});
    return entries;
}

void TDirectoryListBox::Read() {
    entries_ = ReadEntries();
    // The open folder is the last entry of the chain: for root, A and A\B, open is 2.
    int open = static_cast<int>(FolderChain(directory_).size()) - 1;
    BeginUpdate();
    Clear();
    for (const Entry& entry : entries_) Add(entry.text);
    SetItemIndex(open);
    MeasureWidth();
    EndUpdate();
    // Linked controls follow only after the items are in place.
    if (fileList_) fileList_->SetDirectory(directory_);
    if (driveCombo_) driveCombo_->FollowDirectory(directory_);
}

void TDirectoryListBox::Update() { Read(); }

void TDirectoryListBox::SetDirectory(const std::wstring& path) {
    std::wstring full = ExpandFileName(path);
    // This changes the whole process's current directory; directory_ is read back from it, so it
    // holds the system's form of the path.
    if (!::SetCurrentDirectoryW(full.c_str())) {
        // The entry may name a folder that has gone since the list was read.
        Read();
        throw Exception(L"フォルダ " + full + L" を開けません。");
    }
    directory_ = CurrentDirectory();
    Read();
    // OnChange fires only after a successful change.
    if (OnChange) OnChange();
}

std::wstring TDirectoryListBox::GetItemPath(int index) const {
    // An out-of-range index gives an empty path.
    if (index < 0 || index >= static_cast<int>(entries_.size())) return {};
    return entries_[static_cast<size_t>(index)].path;
}

void TDirectoryListBox::SetFileList(TFileListBox* fileList) {
    fileList_ = fileList;
    if (fileList_) fileList_->SetDirectory(directory_);
}

void TDirectoryListBox::DblClick() {
    int index = ItemIndex();
    if (index < 0) return;
    SetDirectory(GetItemPath(index));
    TListBox::DblClick();
}

bool TDirectoryListBox::DrawItem(const DRAWITEMSTRUCT& item) {
    auto index = static_cast<size_t>(item.itemID);
    // An itemID of -1 (an empty list's focus) or one beyond entries_ draws a blank item with no
    // icon.
    if (item.itemID == static_cast<UINT>(-1) || index >= entries_.size()) {
        DrawIconItem(item, 0, -1, {});
        return true;
    }
    const Entry& entry = entries_[index];
    DrawIconItem(item, IndentOf(entry), entry.icon, entry.text);
    return true;
}

}  // namespace ui
