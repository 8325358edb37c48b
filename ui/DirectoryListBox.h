#pragma once
// A folder list: the folders from the drive's root down to the open folder, indented one
// step a level, then the open folder's subfolders. Opening a folder (a double-click, the
// linked drive box, or the program) makes it the process's current folder.
#include <functional>
#include <string>
#include <vector>

#include "ui/ListBox.h"

namespace ui {

class TDriveComboBox;
class TFileListBox;

class TDirectoryListBox : public TListBox {
public:
    // Opens at the process's current folder.
    TDirectoryListBox(TWinContainer* parent, int left, int top, int width, int height);
    ~TDirectoryListBox() override;

    // The open folder, without a trailing '\' except a drive's root.
    const std::wstring& Directory() const { return directory_; }
    // Opens the folder (a relative path against the current folder): it becomes the
    // process's current folder, the list is read again with it selected, the linked file list
    // and drive box follow, then OnChange runs. Throws when the folder cannot be opened; the
    // list then shows the open folder as it is now.
    void SetDirectory(const std::wstring& path);
    // Path of an entry, as Directory() gives them; empty for an index out of range.
    std::wstring GetItemPath(int index) const;
    // Reads the open folder again.
    void Update();
    // The file list shows the files of the open folder from now on.
    void SetFileList(TFileListBox* fileList);

    std::function<void()> OnChange;
    bool DrawItem(const DRAWITEMSTRUCT& item) override;

protected:
    // Opens the double-clicked folder, then runs OnDblClick.
    void DblClick() override;
    void FontChanged() override;

private:
    friend class TDriveComboBox;
    struct Entry {
        std::wstring path;
        std::wstring text;
        int level;  // the depth of its indent
        int icon;
    };
    void Read();
    int IndentOf(const Entry& entry) const;
    // The list scrolls sideways as far as its widest entry reaches.
    void MeasureWidth();
    std::vector<Entry> ReadEntries() const;

    std::wstring directory_;
    std::vector<Entry> entries_;
    TFileListBox* fileList_ = nullptr;
    TDriveComboBox* driveCombo_ = nullptr;
};

}  // namespace ui
