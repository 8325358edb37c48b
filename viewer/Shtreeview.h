#pragma once
// The folders of the shell namespace as a tree, from the desktop down. A node's children
// are loaded when it is first expanded, in the shell's own order, with the shell's small
// icons; every node owns a TItemIDs naming its object.
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>

#include "ui/ListViews.h"
#include "viewer/ItemIDs.h"

namespace viewer {

class TSHTreeView : public ui::TTreeView {
public:
    TSHTreeView(ui::TWinContainer* parent, ui::TAlign align, int height);
    ~TSHTreeView() override;

    // Display name (SHGDN_NORMAL) and parsing name (a file-system path for file-system
    // folders) of the selected node's object; empty when nothing is selected.
    std::wstring GetNodePath() const;
    std::wstring GetPath() const;
    // Finds the node of an absolute list, loading the folders on the way, and selects it;
    // null when there is none.
    HTREEITEM SearchID(LPCITEMIDLIST list);

    HTREEITEM Root() const { return TreeView_GetRoot(Handle()); }
    HTREEITEM Selected() const { return TreeView_GetSelection(Handle()); }
    TItemIDs* NodeData(HTREEITEM node) const;
    std::wstring NodeText(HTREEITEM node) const;
    bool HasChildren(HTREEITEM node) const;

    // A new window, built again from the root: nothing of the old nodes is kept.
    void RecreateWnd();

    // Asked on a node's first expansion only, once its children are loaded; false keeps it closed.
    std::function<void(HTREEITEM node, bool& allowExpansion)> OnExpanding;

    LRESULT HandleNotify(NMHDR* header) override;

private:
    class ItemMatcher;
    void CreateWnd();
    void InitTreeView();
    bool CanExpand(HTREEITEM node);
    void FillTreeView(HTREEITEM node, IShellFolder* folder);
    HTREEITEM AddNode(HTREEITEM parent, std::unique_ptr<TItemIDs> data, const std::wstring& text, bool hasChildren);
    void SetHasChildren(HTREEITEM node, bool hasChildren);
    std::wstring SelectedName(DWORD flags) const;
    HTREEITEM NextInDepthFirstOrder(HTREEITEM node) const;
    // The node whose icon or text is under the mouse as the current message was sent.
    HTREEITEM NodeUnderCursor() const;

    ui::ComPtr<IShellFolder> FDesktopFolder;
};

}  // namespace viewer
