#pragma once
// The shell file list: the objects of one folder of the shell namespace with their icons,
// names, sizes, types and dates of last change. It filters files by extension, can leave
// folders out, goes into a folder on double-click and can open other objects with the shell.
#include <windows.h>
#include <shlobj.h>

#include <functional>
#include <string>

#include "ui/Handles.h"
#include "ui/ListViews.h"
#include "viewer/ItemIDs.h"

namespace viewer {

class TSHListView : public ui::TListView {
public:
    // Asks the list to reload and report a filter change (FilterChange).
    static constexpr UINT kFilterChangeMessage = WM_APP + 1000;
    // The longest folder name SetDirectoryName takes; a longer one changes nothing.
    static constexpr size_t kMaxDirectoryName = 519;

    // Shows the desktop in the report style.
    TSHListView(ui::TWinContainer* parent, ui::TAlign align);
    ~TSHListView() override;

    // Reloads the items from the folder.
    void ShowFolder();

    // The folder's absolute list, owned by the list: valid until the folder changes.
    LPCITEMIDLIST GetFolder() const { return FFolderID.get(); }
    // Shows the folder named by a copy of the list.
    void SetFolder(LPCITEMIDLIST absolute);
    // Shows the folder; a null list leaves no folder (and the items as they are), a list
    // that names no folder changes nothing and gives false.
    bool SetThisFolderID(UniqueItemIdList absolute);
    // The folder's parsing name: its path for a file-system folder.
    std::wstring GetDirectoryName() const;
    // Shows the folder of that name (a path, say); a name that does not parse changes nothing
    // and gives false.
    bool SetDirectoryName(const std::wstring& name);
    // The selected object's name in its folder (a file's name); empty when none is selected.
    std::wstring GetFileName() const;
    // The selected object's own path, as the shell gives it (on the desktop a file may lie in
    // the shared desktop folder); empty when none is selected.
    std::wstring GetFullPath() const;
    // A new list: the folder's parent, the desktop for the desktop and its children.
    UniqueItemIdList GetParentID() const;
    void MoveToParent();
    // Repaints, then reloads the folder from its name, or the folder at hand when its name
    // does not lead back to it (too long to parse).
    void Update();

    const std::wstring& GetFilter() const { return FFilter; }
    // Stores the filter and runs FilterChange, also when it is the same as before.
    void SetFilter(const std::wstring& filter);
    // Reloads, then fires OnFilterChange.
    virtual void FilterChange();
    bool CheckExt(const std::wstring& name) const;

    // Columns as wide as their widest cell or caption (report style), or the list style's
    // one column as wide as its widest name.
    void SetColumnWidth();

    // Goes into a selected folder, or opens a selected object with the shell when Execute is
    // on; then fires OnDblClick. Nothing happens without a selection.
    virtual void DblClick();

    bool ShowFolders = true;  // list folders too
    bool Execute = true;      // double-click opens objects that are not folders
    std::function<void()> OnFilterChange;

    LRESULT HandleNotify(NMHDR* header) override;

protected:
    void CreateWnd() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    struct FillContext;
    IShellFolder* Folder() const;
    LPCITEMIDLIST SelectedID() const;  // null when nothing is selected
    static SFGAOF AttributesOf(IShellFolder* folder, LPCITEMIDLIST id, SFGAOF query);
    bool IsDesktop(LPCITEMIDLIST absolute) const;
    void AddColumns();
    void SetImageLists();
    void AddItem(IShellFolder* folder, UniqueItemIdList id, FillContext& context);
    std::wstring TypeName(LPCITEMIDLIST id) const;
    static int CALLBACK SortProc(LPARAM first, LPARAM second, LPARAM folder) noexcept;

    ui::ComPtr<IShellFolder> FDesktopFolder;
    ui::ComPtr<IShellFolder> FFolder;  // null while the desktop is the folder
    UniqueItemIdList FFolderID;        // null only after SetThisFolderID(null)
    std::wstring FFilter;
};

}  // namespace viewer
