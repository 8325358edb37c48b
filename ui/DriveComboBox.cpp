/*
 * Lists each drive set in the logical-drive mask, with its icon and label, in an owner-drawn
 * drop-down. The box and a TDirectoryListBox point at each other through dirList_ and driveCombo_;
 * SetDirList and the destructor keep that pair consistent. A choice made by the user or by
 * SetDrive goes through DriveChosen, which opens the drive's current folder in the linked list and
 * then runs OnChange, while FollowDirectory only moves the selection.
 */
#include "ui/DriveComboBox.h"

#include <winnetwk.h>

#include "ui/DirectoryListBox.h"
#include "ui/FileSystem.h"
#include "ui/Folders.h"
#include "ui/IconItems.h"
#include "ui/Text.h"

namespace ui {

namespace {

// A drive without a disc then answers at once instead of asking the user for one.
class QuietErrorMode {
public:
    // The previous mode is saved and put back by the destructor, so the quiet mode lasts only for
    // this object's scope.
    QuietErrorMode() { ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &old_); }
    ~QuietErrorMode() { ::SetThreadErrorMode(old_, nullptr); }
    QuietErrorMode(const QuietErrorMode&) = delete;
    QuietErrorMode& operator=(const QuietErrorMode&) = delete;

private:
    DWORD old_ = 0;
};

// A network drive is named after the share it stands for, any other by its volume label.
std::wstring DriveLabel(wchar_t letter) {
    // The network lookup takes "X:", the other calls the root "X:\".
    const std::wstring device{letter, L':'};
    wchar_t label[MAX_PATH + 1] = {};
    if (::GetDriveTypeW((device + L"\\").c_str()) == DRIVE_REMOTE) {
        DWORD length = MAX_PATH;
        // A failed lookup gives an empty label.
        if (::WNetGetConnectionW(device.c_str(), label, &length) != NO_ERROR) return {};
        return label;
    }
    if (!::GetVolumeInformationW((device + L"\\").c_str(), label, MAX_PATH, nullptr, nullptr, nullptr, nullptr, 0))
        return {};
    return label;
}

std::wstring DriveText(wchar_t letter) {
    std::wstring label = DriveLabel(letter);
    // Letter C with label "System" gives "C: [System]"; an empty label gives just "C:".
    return std::wstring{letter, L':'} + (label.empty() ? L"" : L" [" + label + L"]");
}

}  // namespace

TDriveComboBox::TDriveComboBox(TWinContainer* parent, int left, int top, int width, int height)
    : TComboBox(parent, left, top, width, height, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS) {
    FontChanged();
    UpdateDrives();
    FollowDirectory(CurrentDirectory());
}

void TDriveComboBox::FontChanged() {
    TComboBox::FontChanged();
    // The edit part and the items are as high as an icon or a line of the font.
    int itemHeight = IconItemHeight(Handle());
    ::SendMessageW(Handle(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), itemHeight);
    ::SendMessageW(Handle(), CB_SETITEMHEIGHT, 0, itemHeight);
}

TDriveComboBox::~TDriveComboBox() {
    // Unlinking keeps the folder list from pointing at a destroyed box.
    if (dirList_) dirList_->driveCombo_ = nullptr;
}

wchar_t TDriveComboBox::Drive() const {
    int index = ItemIndex();
    return index >= 0 && index < static_cast<int>(drives_.size()) ? drives_[static_cast<size_t>(index)].letter : 0;
}

void TDriveComboBox::UpdateDrives() {
    // The chosen letter is read before the list is cleared and chosen again afterwards; a drive
    // that has gone leaves none chosen.
    wchar_t chosen = Drive();
    QuietErrorMode quiet;
    drives_.clear();
    Clear();
    DWORD present = ::GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        // Bit i stands for drive 'A'+i: a mask of 0b101 lists A and C.
        if (!(present & (1u << i))) continue;
        auto letter = static_cast<wchar_t>(L'A' + i);
        drives_.push_back({letter, PathIcon(std::wstring{letter, L':', L'\\'})});
        Add(DriveText(letter));
    }
    SelectLetter(chosen);
}

void TDriveComboBox::SelectLetter(wchar_t letter) {
    int index = -1;
    for (size_t i = 0; i < drives_.size(); ++i) {
        if (drives_[i].letter == letter) index = static_cast<int>(i);
    }
    // With no match the index stays -1 and nothing is chosen.
    SetItemIndex(index);
}

void TDriveComboBox::FollowDirectory(const std::wstring& path) { SelectLetter(DriveLetter(path)); }

void TDriveComboBox::SetDrive(wchar_t letter) {
    SelectLetter(DriveLetter(std::wstring{letter, L':'}));
    DriveChosen();
}

void TDriveComboBox::SetDirList(TDirectoryListBox* dirList) {
    if (dirList_) dirList_->driveCombo_ = nullptr;
    dirList_ = dirList;
    if (!dirList_) return;
    // A list's former box is unlinked, so only one box points at any list.
    if (dirList_->driveCombo_) dirList_->driveCombo_->dirList_ = nullptr;
    dirList_->driveCombo_ = this;
    FollowDirectory(dirList_->Directory());
}

void TDriveComboBox::DriveChosen() {
    // With no drive chosen no folder is opened, but OnChange still runs.
    if (dirList_ && Drive()) {
        try {
            // "X:" names the drive's current folder: its root unless the process was there.
            dirList_->SetDirectory(ExpandFileName(std::wstring{Drive(), L':'}));
        } catch (...) {
            // On failure the box shows the list's drive again and the exception goes on, so
            // OnChange does not run.
            FollowDirectory(dirList_->Directory());
            throw;
        }
    }
    if (OnChange) OnChange();
}

void TDriveComboBox::HandleCommand(WORD code) {
    if (code == CBN_SELCHANGE) DriveChosen();
}

bool TDriveComboBox::DrawItem(const DRAWITEMSTRUCT& item) {
    auto index = static_cast<size_t>(item.itemID);
    // Item -1 draws an empty entry, as when nothing is chosen.
    if (item.itemID == static_cast<UINT>(-1) || index >= drives_.size()) {
        DrawIconItem(item, 0, -1, {});
    } else {
        DrawIconItem(item, 0, drives_[index].icon, Item(static_cast<int>(item.itemID)));
    }
    return true;
}

}  // namespace ui
