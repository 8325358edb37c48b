#include "viewer/Shlistview.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstring>
#include <utility>

#include "ui/Application.h"
#include "ui/DateTime.h"
#include "viewer/FileCells.h"
#include "viewer/FileFilter.h"

namespace viewer {

namespace {

constexpr int kColumnCount = 4;
struct ColumnSpec {
    const wchar_t* caption;
    int format;
};
constexpr ColumnSpec kColumns[kColumnCount] = {
    {L"名前", LVCFMT_LEFT}, {L"サイズ", LVCFMT_RIGHT}, {L"ファイルの種類", LVCFMT_LEFT}, {L"更新日時", LVCFMT_LEFT}};

// Single selection; the system image lists are shared by every list, so the control must
// not destroy them.
constexpr DWORD kStyle = LVS_REPORT | LVS_SINGLESEL | LVS_SHAREIMAGELISTS | WS_TABSTOP;

SFGAOF AttributesOf(IShellFolder* folder, LPCITEMIDLIST id, SFGAOF query) {
    if (FAILED(folder->GetAttributesOf(1, &id, &query))) return 0;
    return query;
}

}  // namespace

// What every row of one reload shares.
struct TSHListView::CellFormat {
    std::wstring dateSeparator = ui::DateSeparator();
    std::wstring timeSeparator = ui::TimeSeparator();
};

TSHListView::TSHListView(ui::TWinContainer* parent, ui::TAlign align)
    : TListView(parent, align, kStyle), FDesktopFolder(DesktopFolder()), FFolderID(DesktopItemID()) {
    CreateWnd();
}

TSHListView::~TSHListView() {
    // The base destructor lets the window go unheard: the items' ids are freed here.
    if (Handle()) ListView_DeleteAllItems(Handle());
}

IShellFolder* TSHListView::Folder() const {
    if (!FFolderID) return nullptr;
    return FFolder ? FFolder.get() : FDesktopFolder.get();
}

bool TSHListView::IsDesktop(LPCITEMIDLIST absolute) const {
    UniqueItemIdList desktop = DesktopItemID();
    return FDesktopFolder && desktop && absolute && FDesktopFolder->CompareIDs(0, desktop.get(), absolute) == 0;
}

void TSHListView::CreateWnd() {
    AddColumns();
    SetColumnWidth();
    SetImageLists();
    ShowFolder();
}

void TSHListView::AddColumns() {
    for (int index = ColumnCount(); index < kColumnCount; ++index) {
        LVCOLUMNW column{};
        ListView_InsertColumn(Handle(), index, &column);
    }
    for (int index = 0; index < kColumnCount; ++index) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_FMT;
        column.fmt = kColumns[index].format;
        column.pszText = const_cast<wchar_t*>(kColumns[index].caption);
        ListView_SetColumn(Handle(), index, &column);
    }
}

void TSHListView::SetImageLists() {
    if (!FFolderID) return;
    for (auto [size, kind] : {std::pair{SHGFI_LARGEICON, LVSIL_NORMAL}, std::pair{SHGFI_SMALLICON, LVSIL_SMALL}}) {
        SHFILEINFOW info{};
        auto list =
            reinterpret_cast<HIMAGELIST>(::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(FFolderID.get()), 0, &info,
                                                          sizeof(info), SHGFI_SYSICONINDEX | SHGFI_PIDL | size));
        if (list) ListView_SetImageList(Handle(), list, kind);
    }
}

void TSHListView::SetColumnWidth() {
    switch (ViewStyle()) {
        case ui::TViewStyle::List:
            ListView_SetColumnWidth(Handle(), -1, LVSCW_AUTOSIZE);
            break;
        case ui::TViewStyle::Report:
            for (int index = 0, count = ColumnCount(); index < count; ++index)
                ListView_SetColumnWidth(Handle(), index, LVSCW_AUTOSIZE_USEHEADER);
            break;
        default:
            break;
    }
}

void TSHListView::ShowFolder() {
    IShellFolder* folder = Folder();
    if (!folder) return;
    BeginUpdate();
    ListView_DeleteAllItems(Handle());
    ui::ComPtr<IEnumIDList> objects;
    if (SUCCEEDED(folder->EnumObjects(Handle(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, objects.put())) && objects) {
        const CellFormat format;
        LPITEMIDLIST id = nullptr;
        while (objects->Next(1, &id, nullptr) == S_OK)
            AddItem(folder, UniqueItemIdList(std::exchange(id, nullptr)), format);
        SetColumnWidth();
    }
    ListView_SortItems(Handle(), SortProc, reinterpret_cast<LPARAM>(folder));
    EndUpdate();
}

void TSHListView::AddItem(IShellFolder* folder, UniqueItemIdList id, const CellFormat& format) {
    const SFGAOF attributes = AttributesOf(folder, id.get(), SFGAO_HASSUBFOLDER | SFGAO_FOLDER | SFGAO_FILESYSANCESTOR);
    const bool isFolder = (attributes & (SFGAO_FOLDER | SFGAO_HASSUBFOLDER)) != 0;
    if (isFolder && !ShowFolders) return;
    // Files are filtered by their real names: a shown name may lack its extension.
    if (!isFolder && !FFilter.empty() && !CheckExt(GetItemIDName(folder, id.get(), SHGDN_INFOLDER | SHGDN_FORPARSING)))
        return;
    std::wstring name = GetItemIDName(folder, id.get(), SHGDN_INFOLDER);

    std::wstring size, date;
    WIN32_FIND_DATAW found{};
    if (SUCCEEDED(::SHGetDataFromIDListW(folder, id.get(), SHGDFIL_FINDDATA, &found, sizeof(found)))) {
        size = SizeCell(found.nFileSizeLow);
        date = DateCell(found.ftLastWriteTime, format.dateSeparator, format.timeSeparator);
    }
    SHFILEINFOW type{};
    UniqueItemIdList absolute = ConcatItemIDs(FFolderID.get(), id.get());
    if (!absolute) return;
    int icon = GetItemIDIcon(absolute.get(), SHGFI_PIDL | SHGFI_SYSICONINDEX);
    ::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(absolute.get()), 0, &type, sizeof(type), SHGFI_TYPENAME | SHGFI_PIDL);

    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = Count();
    item.pszText = name.data();
    item.iImage = icon;
    item.lParam = reinterpret_cast<LPARAM>(id.get());
    int index = ListView_InsertItem(Handle(), &item);
    if (index < 0) return;
    id.release();  // the item's from here; its delete notification frees it
    ListView_SetItemText(Handle(), index, 1, size.data());
    ListView_SetItemText(Handle(), index, 2, type.szTypeName);
    ListView_SetItemText(Handle(), index, 3, date.data());
}

int CALLBACK TSHListView::SortProc(LPARAM first, LPARAM second, LPARAM folder) noexcept {
    HRESULT order = reinterpret_cast<IShellFolder*>(folder)->CompareIDs(0, reinterpret_cast<LPCITEMIDLIST>(first),
                                                                        reinterpret_cast<LPCITEMIDLIST>(second));
    return static_cast<short>(order & 0xFFFF);
}

LRESULT TSHListView::HandleNotify(NMHDR* header) {
    if (header->code == LVN_DELETEITEM)
        ui::FreeItemIdList(reinterpret_cast<LPITEMIDLIST>(reinterpret_cast<NMLISTVIEW*>(header)->lParam));
    return TListView::HandleNotify(header);
}

void TSHListView::SetFolder(LPCITEMIDLIST absolute) { SetThisFolderID(CopyItemIDs(absolute)); }

void TSHListView::SetThisFolderID(UniqueItemIdList absolute) {
    if (!absolute) {
        FFolderID.reset();
        FFolder.reset();
        return;
    }
    ui::ComPtr<IShellFolder> bound;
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
        return;
    }
    ShowFolder();
}

std::wstring TSHListView::GetDirectoryName() const {
    if (!FFolderID || !FDesktopFolder) return {};
    return GetItemIDName(FDesktopFolder.get(), FFolderID.get(), SHGDN_FORPARSING);
}

void TSHListView::SetDirectoryName(const std::wstring& name) {
    // Never cut short: the first characters of a long name may name another folder.
    if (!FDesktopFolder || name.size() > kMaxDirectoryName) return;
    std::wstring parsed = name;  // ParseDisplayName takes a writable string
    LPITEMIDLIST list = nullptr;
    HRESULT result = FDesktopFolder->ParseDisplayName(ui::Application().OwnerWindow(), nullptr, parsed.data(), nullptr,
                                                      &list, nullptr);
    UniqueItemIdList absolute(list);
    if (SUCCEEDED(result)) SetThisFolderID(std::move(absolute));
}

std::wstring TSHListView::GetFileName() const {
    int selected = Selected();
    IShellFolder* folder = Folder();
    auto id = reinterpret_cast<LPCITEMIDLIST>(selected >= 0 ? ItemData(selected) : 0);
    if (!folder || !id) return {};
    return GetItemIDName(folder, id, SHGDN_INFOLDER | SHGDN_FORPARSING);
}

std::wstring TSHListView::GetFullPath() const {
    if (Selected() < 0) return {};
    std::wstring path = GetDirectoryName();
    if (path.empty() || path.back() != L'\\') path += L'\\';
    return path + GetFileName();
}

UniqueItemIdList TSHListView::GetParentID() const {
    int length = 0;  // the bytes of every id but the last
    if (LPCITEMIDLIST id = FFolderID.get()) {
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
    // The desktop's parsing name is its directory's, another folder of the namespace.
    if (IsDesktop(FFolderID.get()))
        ShowFolder();
    else
        SetDirectoryName(GetDirectoryName());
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
    int selected = Selected();
    IShellFolder* folder = Folder();
    auto id = reinterpret_cast<LPCITEMIDLIST>(selected >= 0 ? ItemData(selected) : 0);
    if (!folder || !id) return;
    if (AttributesOf(folder, id, SFGAO_FOLDER | SFGAO_FILESYSANCESTOR) & (SFGAO_FOLDER | SFGAO_FILESYSANCESTOR)) {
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
        LRESULT result = DefaultProc(msg, wp, lp);
        DblClick();
        return result;
    }
    return TListView::WndProc(msg, wp, lp);
}

}  // namespace viewer
