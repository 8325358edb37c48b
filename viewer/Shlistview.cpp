/*
 * Keeps the absolute list of the folder shown (FFolderID) and the folder bound from it (FFolder,
 * or the desktop folder itself), and rebuilds the rows through ShowFolder whenever the folder
 * changes. Each row's data is the item's relative id list; the control owns it from insertion, and
 * LVN_DELETEITEM frees it, so reloads and destruction release every id. Every change of folder,
 * whether from a list, a parsed name, the parent or a double-click, goes through SetThisFolderID.
 */
#include "viewer/Shlistview.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstring>
#include <utility>

#include "ui/Application.h"
#include "viewer/FileFilter.h"

namespace viewer {

namespace {

// Single selection; the system image lists are shared by every list, so the control must
// not destroy them.
// The selection stays drawn while the folder tree has the focus: it is the file shown.
constexpr DWORD kStyle = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS | WS_TABSTOP;

}  // namespace

TSHListView::TSHListView(ui::TWinContainer* parent, ui::TAlign align)
    : TListView(parent, align, kStyle), FDesktopFolder(DesktopFolder()), FFolderID(DesktopItemID()) {
    // Run here because a virtual call made while the base is being constructed cannot reach this
    // override; it adds the columns and image lists and loads the desktop.
    CreateWnd();
}

TSHListView::~TSHListView() {
    // The base destructor lets the window go unheard: the items' ids are freed here.
    if (Handle()) DeleteAllItems();
}

IShellFolder* TSHListView::Folder() const {
    // With no folder list nothing is bound, so ShowFolder and the selection queries do nothing;
    // otherwise a null FFolder means the desktop is shown.
    if (!FFolderID) return nullptr;
    return FFolder ? FFolder.get() : FDesktopFolder.get();
}

bool TSHListView::IsDesktop(LPCITEMIDLIST absolute) const {
    UniqueItemIdList desktop = DesktopItemID();
    // CompareIDs gives an HRESULT whose code is 0 when the two lists name the same object.
    return FDesktopFolder && desktop && absolute && FDesktopFolder->CompareIDs(0, desktop.get(), absolute) == 0;
}

LRESULT TSHListView::HandleNotify(NMHDR* header) {
    // lParam is the row's relative id, handed to the control by AddItem.
    if (header->code == LVN_DELETEITEM)
        ui::FreeItemIdList(reinterpret_cast<LPITEMIDLIST>(reinterpret_cast<NMLISTVIEW*>(header)->lParam));
    if (header->code == NM_CLICK && OnClick) OnClick();
    return TListView::HandleNotify(header);
}

void TSHListView::SetFolder(LPCITEMIDLIST absolute) { SetThisFolderID(CopyItemIDs(absolute)); }

bool TSHListView::SetThisFolderID(UniqueItemIdList absolute) {
    if (!absolute) {
        FFolderID.reset();
        FFolder.reset();
        return true;
    }
    ui::ComPtr<IShellFolder> bound;
    // If binding fails, the desktop's own list is still caught below and stored as the desktop
    // with no FFolder; any other failure leaves the old folder and rows.
    if (FDesktopFolder &&
        SUCCEEDED(FDesktopFolder->BindToObject(absolute.get(), nullptr, IID_IShellFolder,
                                               reinterpret_cast<void**>(bound.put()))) &&
        bound) {
        FFolderID = std::move(absolute);
        FFolder = std::move(bound);
    } else if (IsDesktop(absolute.get())) {
        FFolderID = DesktopItemID();
        FFolder.reset();
    } else {
        return false;
    }
    ShowFolder();
    return true;
}

std::wstring TSHListView::GetDirectoryName() const {
    if (!FFolderID || !FDesktopFolder) return {};
    return GetItemIDName(FDesktopFolder.get(), FFolderID.get(), SHGDN_FORPARSING);
}

bool TSHListView::SetDirectoryName(const std::wstring& name) {
    // Never cut short: the first characters of a long name may name another folder.
    if (!FDesktopFolder || name.size() > kMaxDirectoryName) return false;
    std::wstring parsed = name;  // ParseDisplayName takes a writable string
    LPITEMIDLIST list = nullptr;
    HRESULT result = FDesktopFolder->ParseDisplayName(ui::Application().OwnerWindow(), nullptr, parsed.data(), nullptr,
                                                      &list, nullptr);
    UniqueItemIdList absolute(list);
    // The short-circuit keeps a failed parse from reaching SetThisFolderID; the list, null or not,
    // is owned by absolute either way.
    return SUCCEEDED(result) && SetThisFolderID(std::move(absolute));
}

LPCITEMIDLIST TSHListView::SelectedID() const {
    int selected = Selected();
    return reinterpret_cast<LPCITEMIDLIST>(selected >= 0 ? ItemData(selected) : 0);
}

std::wstring TSHListView::GetFileName() const {
    IShellFolder* folder = Folder();
    LPCITEMIDLIST id = SelectedID();
    if (!folder || !id) return {};
    // SHGDN_INFOLDER with SHGDN_FORPARSING gives the name within the folder; GetFullPath drops
    // INFOLDER for the full parsing name.
    return GetItemIDName(folder, id, SHGDN_INFOLDER | SHGDN_FORPARSING);
}

std::wstring TSHListView::GetFullPath() const {
    IShellFolder* folder = Folder();
    LPCITEMIDLIST id = SelectedID();
    if (!folder || !id) return {};
    return GetItemIDName(folder, id, SHGDN_FORPARSING);
}

UniqueItemIdList TSHListView::GetParentID() const {
    int length = 0;  // the bytes of every id but the last
    if (LPCITEMIDLIST id = FFolderID.get()) {
        // Stops when the id after the current one is the terminator, so the last id is left out:
        // ids of 20 and 30 bytes give length 20, and a list of one id or none gives 0, hence the
        // desktop.
        for (LPCITEMIDLIST next = GetNextItemID(id); next->mkid.cb != 0; id = next, next = GetNextItemID(next))
            length += id->mkid.cb;
    }
    if (length == 0) return DesktopItemID();
    UniqueItemIdList parent = AllocItemIDs(length + 2);  // zeroed: the terminator is there
    if (parent) std::memcpy(parent.get(), FFolderID.get(), static_cast<size_t>(length));
    return parent;
}

void TSHListView::MoveToParent() { SetThisFolderID(GetParentID()); }

void TSHListView::Update() {
    ::UpdateWindow(Handle());
    if (!FFolderID) return;
    // The desktop's parsing name is its directory's, another folder of the namespace.
    const std::wstring name = IsDesktop(FFolderID.get()) ? std::wstring() : GetDirectoryName();
    // SetDirectoryName re-parses and reloads; when the name is empty or does not lead back, the
    // folder at hand is reloaded as it is.
    if (name.empty() || !SetDirectoryName(name)) ShowFolder();
}

void TSHListView::SetFilter(const std::wstring& filter) {
    FFilter = filter;
    FilterChange();
}

void TSHListView::FilterChange() {
    Update();
    if (OnFilterChange) OnFilterChange();
}

bool TSHListView::CheckExt(const std::wstring& name) const { return viewer::CheckExt(name, FFilter); }

void TSHListView::DblClick() {
    IShellFolder* folder = Folder();
    LPCITEMIDLIST id = SelectedID();
    if (!folder || !id) return;
    if (AttributesOf(folder, id, SFGAO_FOLDER | SFGAO_FILESYSANCESTOR) & (SFGAO_FOLDER | SFGAO_FILESYSANCESTOR)) {
        // Folders and file-system ancestors are entered; anything else is opened with the shell.
        SetThisFolderID(ConcatItemIDs(FFolderID.get(), id));  // the reload frees id
    } else if (Execute) {
        UniqueItemIdList absolute = ConcatItemIDs(FFolderID.get(), id);
        SHELLEXECUTEINFOW info{sizeof(info)};
        info.fMask = SEE_MASK_INVOKEIDLIST;
        info.hwnd = Handle();
        info.lpParameters = L"";
        info.lpDirectory = L"";
        info.nShow = SW_SHOWNORMAL;
        info.lpIDList = absolute.get();
        // SEE_MASK_INVOKEIDLIST lets the shell act on the absolute list; nothing runs if the join
        // failed.
        if (absolute) ::ShellExecuteExW(&info);
    }
    if (OnDblClick) OnDblClick();
}

LRESULT TSHListView::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kFilterChangeMessage) {
        FilterChange();
        return 0;
    }
    if (msg == WM_LBUTTONDBLCLK) {
        // The control's own handling runs first, then DblClick reads the selection.
        LRESULT result = DefaultProc(msg, wp, lp);
        DblClick();
        return result;
    }
    return TListView::WndProc(msg, wp, lp);
}

}  // namespace viewer
