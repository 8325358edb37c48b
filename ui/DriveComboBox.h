#pragma once
// The drives of the system with their labels, as a drop-down list. Linked to a folder list,
// choosing a drive opens that drive's current folder in the list, and the box follows the
// list to whatever drive it shows.
#include <string>
#include <vector>

#include "ui/ComboBox.h"

namespace ui {

class TDirectoryListBox;

class TDriveComboBox : public TComboBox {
public:
    // Shows the drive of the process's current folder.
    TDriveComboBox(TWinContainer* parent, int left, int top, int width, int height);
    ~TDriveComboBox() override;

    // The chosen drive's upper-case letter; 0 when none is chosen.
    wchar_t Drive() const;
    // Chooses the drive as the user does: the linked folder list opens it, then OnChange
    // runs. A letter of no drive chooses none. Throws when the folder list cannot open the
    // drive; the box then shows the folder list's drive again.
    void SetDrive(wchar_t letter);
    void SetDirList(TDirectoryListBox* dirList);
    // Reads the system's drives again (after a network drive was connected, say).
    void UpdateDrives();

    void HandleCommand(WORD code) override;
    bool DrawItem(const DRAWITEMSTRUCT& item) override;

protected:
    void FontChanged() override;

private:
    friend class TDirectoryListBox;
    struct DriveEntry {
        wchar_t letter;
        int icon;
    };
    // Shows the path's drive, without moving anything.
    void FollowDirectory(const std::wstring& path);
    void SelectLetter(wchar_t letter);
    void DriveChosen();

    std::vector<DriveEntry> drives_;
    TDirectoryListBox* dirList_ = nullptr;
};

}  // namespace ui
