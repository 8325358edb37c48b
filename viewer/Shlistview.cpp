#include "viewer/Shlistview.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstring>
#include <unordered_map>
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
struct TSHListView::FillContext {
    std::wstring dateSeparator = ui::DateSeparator();
    std::wstring timeSeparator = ui::TimeSeparator();
    // A file's type name is its extension's: asked once per extension, not once per file.
    std::unordered_map<std::wstring, std::wstring> fileTypes;
};

TSHListView::TSHListView(ui::TWinContainer* parent, ui::TAlign align)
    : TListView(parent, align, kStyle), FDesktopFolder(DesktopFolder()), FFolderID(DesktopItemID()) {
    CreateWnd();
}

TSHListView::~TSHListView() {
    // The base destructor lets the window go unheard: the items' ids are freed here.
    if (Handle()) DeleteAllItems();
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
        Perform(LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
    }
    for (int index = 0; index < kColumnCount; ++index) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_FMT;
        column.fmt = kColumns[index].format;
        column.pszText = const_cast<wchar_t*>(kColumns[index].caption);
        Perform(LVM_SETCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
    }
}

void TSHListView::SetImageLists() {
    if (!FFolderID) return;
    for (auto [size, kind] : {std::pair{SHGFI_LARGEICON, LVSIL_NORMAL}, std::pair{SHGFI_SMALLICON, LVSIL_SMALL}}) {
        SHFILEINFOW info{};
        auto list =
            reinterpret_cast<HIMAGELIST>(::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(FFolderID.get()), 0, &info,
                                                          sizeof(info), SHGFI_SYSICONINDEX | SHGFI_PIDL | size));
        if (list) Perform(LVM_SETIMAGELIST, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(list));
    }
}

void TSHListView::SetColumnWidth() {
    switch (ViewStyle()) {
        case ui::TViewStyle::List:
            SizeColumn(-1, LVSCW_AUTOSIZE);
            break;
        case ui::TViewStyle::Report:
            for (int index = 0, count = ColumnCount(); index < count; ++index)
                SizeColumn(index, LVSCW_AUTOSIZE_USEHEADER);
            break;
        default:
            break;
    }
}

void TSHListView::ShowFolder() {
    IShellFolder* folder = Folder();
    if (!folder) return;
    BeginUpdate();
    DeleteAllItems();
    ui::ComPtr<IEnumIDList> objects;
    if (SUCCEEDED(folder->EnumObjects(Handle(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, objects.put())) && objects) {
        FillContext context;
        LPITEMIDLIST id = nullptr;
        while (objects->Next(1, &id, nullptr) == S_OK)
            AddItem(folder, UniqueItemIdList(std::exchange(id, nullptr)), context);
        SetColumnWidth();
    }
    SortItems(SortProc, reinterpret_cast<LPARAM>(folder));
    EndUpdate();
}

void TSHListView::AddItem(IShellFolder* folder, UniqueItemIdList id, FillContext& context) {
    const SFGAOF attributes =
        AttributesOf(folder, id.get(), SFGAO_HASSUBFOLDER | SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_FILESYSTEM);
    const bool isFolder = (attributes & (SFGAO_FOLDER | SFGAO_HASSUBFOLDER)) != 0;
    if (isFolder && !ShowFolders) return;
    // Files are filtered by their real names: a shown name may lack its extension.
    const std::wstring fileName = isFolder ? L"" : GetItemIDName(folder, id.get(), SHGDN_INFOLDER | SHGDN_FORPARSING);
    if (!isFolder && !CheckExt(fileName)) return;
    std::wstring name = GetItemIDName(folder, id.get(), SHGDN_INFOLDER);

    std::wstring size, date;
    WIN32_FIND_DATAW found{};
    if (SUCCEEDED(::SHGetDataFromIDListW(folder, id.get(), SHGDFIL_FINDDATA, &found, sizeof(found)))) {
        size = SizeCell(found.nFileSizeLow);
        date = DateCell(found.ftLastWriteTime, context.dateSeparator, context.timeSeparator);
    }
    std::wstring type;
    if (!isFolder && (attributes & SFGAO_FILESYSTEM)) {
        auto [known, added] = context.fileTypes.try_emplace(std::wstring(ExtensionOf(fileName)));
        if (added) known->second = TypeName(id.get());
        type = known->second;
    } else {
        type = TypeName(id.get());
    }

    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = Count();
    item.pszText = name.data();
    // The system image list's index, asked of the folder at hand: the index SHGetFileInfo
    // gives, without finding the folder again from the desktop down for every object.
    item.iImage = ::SHMapPIDLToSystemImageListIndex(folder, id.get(), nullptr);
    item.lParam = reinterpret_cast<LPARAM>(id.get());
    int index = InsertItem(item);
    if (index < 0) return;
    id.release();  // the item's from here; its delete notification frees it
    SetItemText(index, 1, size);
    SetItemText(index, 2, type);
    SetItemText(index, 3, date);
}

std::wstring TSHListView::TypeName(LPCITEMIDLIST id) const {
    UniqueItemIdList absolute = ConcatItemIDs(FFolderID.get(), id);
    SHFILEINFOW info{};
    if (!absolute || !::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(absolute.get()), 0, &info, sizeof(info),
                                       SHGFI_TYPENAME | SHGFI_PIDL))
        return {};
    return info.szTypeName;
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
