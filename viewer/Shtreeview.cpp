#include "viewer/Shtreeview.h"

#include <windowsx.h>

#include <cstring>

namespace viewer {

namespace {

// Small icon with the link overlay; the selected node shows the open icon.
constexpr UINT kNodeIconFlags = 0xCC009;
constexpr UINT kSelectedNodeIconFlags = 0xCC00B;
constexpr SFGAOF kFolderQuery = SFGAO_HASSUBFOLDER | SFGAO_FOLDER | SFGAO_FILESYSANCESTOR;

// The folder's own order of two of its items (column 0: by name).
int CALLBACK TreeSortProc(LPARAM first, LPARAM second, LPARAM folder) {
    HRESULT order = reinterpret_cast<IShellFolder*>(folder)->CompareIDs(
        0, reinterpret_cast<TItemIDs*>(first)->ItemID.get(), reinterpret_cast<TItemIDs*>(second)->ItemID.get());
    return static_cast<short>(HRESULT_CODE(order));
}

}  // namespace

TSHTreeView::TSHTreeView(ui::TWinContainer* parent, ui::TAlign align, int height)
    : ui::TTreeView(parent, align, height), FDesktopFolder(DesktopFolder()) {
    CreateWnd();
}

TSHTreeView::~TSHTreeView() {
    // The nodes' data go with their delete notifications, which must reach this object.
    if (Handle()) TreeView_DeleteAllItems(Handle());
}

void TSHTreeView::RecreateWnd() {
    RecreateTree();
    CreateWnd();
}

void TSHTreeView::CreateWnd() {
    UniqueItemIdList desktop = DesktopItemID();
    SHFILEINFOW info{};
    auto images =
        reinterpret_cast<HIMAGELIST>(::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(desktop.get()), 0, &info, sizeof(info),
                                                      SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    if (images) TreeView_SetImageList(Handle(), images, TVSIL_NORMAL);  // the system's list: shared, never freed
    InitTreeView();
}

void TSHTreeView::InitTreeView() {
    if (!FDesktopFolder) return;
    UniqueItemIdList desktop = DesktopItemID();
    if (!desktop) return;
    std::wstring name = GetItemIDName(FDesktopFolder.get(), desktop.get(), SHGDN_NORMAL);
    HTREEITEM root = AddNode(TVI_ROOT, std::make_unique<TItemIDs>(nullptr, desktop.get()), name, true);
    if (!root) return;
    FillTreeView(root, FDesktopFolder.get());
    TreeView_Expand(Handle(), root, TVE_EXPAND);
    TreeView_SelectItem(Handle(), root);
}

HTREEITEM TSHTreeView::AddNode(HTREEITEM parent, std::unique_ptr<TItemIDs> data, const std::wstring& text,
                               bool hasChildren) {
    UniqueItemIdList full = data->GetFullItemID();
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    insert.item.pszText = const_cast<wchar_t*>(text.c_str());
    insert.item.lParam = reinterpret_cast<LPARAM>(data.get());
    insert.item.iImage = GetItemIDIcon(full.get(), kNodeIconFlags);
    insert.item.iSelectedImage = GetItemIDIcon(full.get(), kSelectedNodeIconFlags);
    insert.item.cChildren = hasChildren ? 1 : 0;
    HTREEITEM node = TreeView_InsertItem(Handle(), &insert);
    if (node) data.release();  // the node owns it until its delete notification
    return node;
}

void TSHTreeView::FillTreeView(HTREEITEM node, IShellFolder* folder) {
    UniqueItemIdList full = NodeData(node)->GetFullItemID();
    ui::ComPtr<IEnumIDList> items;
    // Hidden objects are not asked for.
    HRESULT listed = folder->EnumObjects(Handle(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, items.put());
    if (SUCCEEDED(listed)) {
        int added = 0;
        LPITEMIDLIST next = nullptr;
        while (items && items->Next(1, &next, nullptr) == S_OK) {
            UniqueItemIdList id(next);
            LPCITEMIDLIST one = id.get();
            SFGAOF attributes = kFolderQuery;
            if (FAILED(folder->GetAttributesOf(1, &one, &attributes))) continue;
            if (!(attributes & (SFGAO_FOLDER | SFGAO_HASSUBFOLDER))) continue;  // files never become nodes
            std::wstring text = GetItemIDName(folder, id.get(), SHGDN_INFOLDER);
            bool expandable = attributes & (SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR);
            if (AddNode(node, std::make_unique<TItemIDs>(full.get(), id.get()), text, expandable)) ++added;
        }
        if (added == 0) SetHasChildren(node, false);
    }
    TVSORTCB sort{node, TreeSortProc, reinterpret_cast<LPARAM>(folder)};
    TreeView_SortChildrenCB(Handle(), &sort, FALSE);
}

bool TSHTreeView::CanExpand(HTREEITEM node) {
    if (!node || !HasChildren(node) || TreeView_GetChild(Handle(), node)) return true;
    UniqueItemIdList full = NodeData(node)->GetFullItemID();
    ui::ComPtr<IShellFolder> folder;
    if (full && SUCCEEDED(FDesktopFolder->BindToObject(full.get(), nullptr, IID_IShellFolder,
                                                       reinterpret_cast<void**>(folder.put())))) {
        FillTreeView(node, folder.get());
    }
    bool allow = true;
    if (OnExpanding) OnExpanding(node, allow);
    return allow;
}

LRESULT TSHTreeView::HandleNotify(NMHDR* header) {
    auto* change = reinterpret_cast<NMTREEVIEWW*>(header);
    switch (header->code) {
        case TVN_ITEMEXPANDINGW:
            // Nonzero keeps the node closed.
            return (change->action & TVE_EXPAND) && !CanExpand(change->itemNew.hItem);
        case TVN_DELETEITEMW:
            delete reinterpret_cast<TItemIDs*>(change->itemOld.lParam);
            return 0;
        case NM_CLICK:
            // The tree tells of a click before it moves the selection: the clicked node is
            // selected first, so the handler acts on it.
            if (HTREEITEM clicked = NodeUnderCursor()) TreeView_SelectItem(Handle(), clicked);
            if (OnClick) OnClick();
            return 0;
    }
    return 0;
}

HTREEITEM TSHTreeView::NodeUnderCursor() const {
    const DWORD position = ::GetMessagePos();
    TVHITTESTINFO hit{};
    hit.pt = {GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    ::ScreenToClient(Handle(), &hit.pt);
    HTREEITEM node = TreeView_HitTest(Handle(), &hit);
    return (hit.flags & TVHT_ONITEM) ? node : nullptr;  // the icon or the text, not the button
}

TItemIDs* TSHTreeView::NodeData(HTREEITEM node) const {
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = node;
    if (!node || !TreeView_GetItem(Handle(), &item)) return nullptr;
    return reinterpret_cast<TItemIDs*>(item.lParam);
}

std::wstring TSHTreeView::NodeText(HTREEITEM node) const {
    wchar_t text[MAX_PATH * 2] = {};
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = node;
    item.pszText = text;
    item.cchTextMax = static_cast<int>(std::size(text));
    if (!node || !TreeView_GetItem(Handle(), &item)) return {};
    return text;
}

bool TSHTreeView::HasChildren(HTREEITEM node) const {
    TVITEMW item{};
    item.mask = TVIF_CHILDREN;
    item.hItem = node;
    return node && TreeView_GetItem(Handle(), &item) && item.cChildren != 0;
}

void TSHTreeView::SetHasChildren(HTREEITEM node, bool hasChildren) {
    TVITEMW item{};
    item.mask = TVIF_CHILDREN;
    item.hItem = node;
    item.cChildren = hasChildren ? 1 : 0;
    TreeView_SetItem(Handle(), &item);
}

std::wstring TSHTreeView::SelectedName(DWORD flags) const {
    TItemIDs* data = NodeData(Selected());
    if (!data) return {};
    UniqueItemIdList full = data->GetFullItemID();
    return full ? GetItemIDName(FDesktopFolder.get(), full.get(), flags) : std::wstring();
}

std::wstring TSHTreeView::GetNodePath() const { return SelectedName(SHGDN_NORMAL); }

std::wstring TSHTreeView::GetPath() const { return SelectedName(SHGDN_FORPARSING); }

HTREEITEM TSHTreeView::NextInDepthFirstOrder(HTREEITEM node) const {
    if (HTREEITEM child = TreeView_GetChild(Handle(), node)) return child;
    for (; node; node = TreeView_GetParent(Handle(), node)) {
        if (HTREEITEM sibling = TreeView_GetNextSibling(Handle(), node)) return sibling;
    }
    return nullptr;
}

// Whether a node names the object of one item id. The bytes decide when they are the same.
// When they differ, the folder that holds the node may still find the two the same, by name:
// ids of one file-system folder carry its times, which move while the tree stands (a file
// recorded into it, a listing). Names are compared only among the children of the node
// matched last: elsewhere a folder of the same name is another folder.
class TSHTreeView::ItemMatcher {
public:
    explicit ItemMatcher(const TSHTreeView& tree) : tree_(tree), matched_(tree.Root()) {}

    bool Same(HTREEITEM node, const TItemIDs& data, LPCITEMIDLIST element) {
        if (SameBytes(data, element) || SameName(node, data, element)) {
            matched_ = node;
            return true;
        }
        return false;
    }

private:
    static bool SameBytes(const TItemIDs& data, LPCITEMIDLIST element) {
        LPCITEMIDLIST item = data.ItemID.get();
        return GetItemIDsSize(item) >= element->mkid.cb && std::memcmp(element, item, element->mkid.cb) == 0;
    }

    bool SameName(HTREEITEM node, const TItemIDs& data, LPCITEMIDLIST element) {
        LPCITEMIDLIST item = data.ItemID.get();
        if (!data.ParentID || GetItemIDsSize(item) <= 2) return false;  // the desktop's node
        if (TreeView_GetParent(tree_.Handle(), node) != matched_) return false;
        IShellFolder* folder = FolderOfMatched(data);
        const USHORT size = element->mkid.cb;
        UniqueItemIdList one = AllocItemIDs(size + 2);  // zeroed: terminated after the copied id
        if (!folder || !one) return false;
        std::memcpy(one.get(), element, size);
        HRESULT order = folder->CompareIDs(0, one.get(), item);
        return SUCCEEDED(order) && HRESULT_CODE(order) == 0;
    }

    // The folder of the node matched last, bound once for all its children.
    IShellFolder* FolderOfMatched(const TItemIDs& child) {
        if (folder_ && boundFor_ == matched_) return folder_.get();
        boundFor_ = matched_;
        folder_.reset();
        if (GetItemIDsSize(child.ParentID.get()) <= 2) {
            tree_.FDesktopFolder->QueryInterface(IID_IShellFolder, reinterpret_cast<void**>(folder_.put()));
        } else {
            tree_.FDesktopFolder->BindToObject(child.ParentID.get(), nullptr, IID_IShellFolder,
                                               reinterpret_cast<void**>(folder_.put()));
        }
        return folder_.get();
    }

    const TSHTreeView& tree_;
    HTREEITEM matched_;  // the root before the first element
    HTREEITEM boundFor_ = nullptr;
    ui::ComPtr<IShellFolder> folder_;
};

HTREEITEM TSHTreeView::SearchID(LPCITEMIDLIST list) {
    HTREEITEM node = Root();
    if (!node || !list) return nullptr;
    // One level at a time; only nodes that exist are visited, so exactly the folders along
    // the path get loaded, and an id that matches nothing goes on through the rest.
    ItemMatcher matcher(*this);
    LPCITEMIDLIST element = list;
    while (element->mkid.cb != 0 && node) {
        const TItemIDs* data = NodeData(node);
        if (!data || !matcher.Same(node, *data, element)) {
            node = NextInDepthFirstOrder(node);
            continue;
        }
        element = GetNextItemID(element);
        if (element->mkid.cb == 0) break;
        if ((data->GetItemAttributes() & kFolderQuery) && CanExpand(node)) node = TreeView_GetChild(Handle(), node);
    }
    if (node) TreeView_SelectItem(Handle(), node);
    return node;
}

}  // namespace viewer
