// The file list's window and items: columns, image lists, the reload from the folder and
// its order.
#include "viewer/Shlistview.h"

#include <commctrl.h>

#include <unordered_map>
#include <utility>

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
// One caption and alignment per column, in the order AddColumns gives them indexes; the size
// column is right-aligned.
constexpr ColumnSpec kColumns[kColumnCount] = {
    {L"名前", LVCFMT_LEFT}, {L"サイズ", LVCFMT_RIGHT}, {L"ファイルの種類", LVCFMT_LEFT}, {L"更新日時", LVCFMT_LEFT}};

// Empty for a folder outside the file system.
std::unordered_map<std::wstring, ULONGLONG> FileSizesIn(const std::wstring& directory) {
    std::unordered_map<std::wstring, ULONGLONG> sizes;
    // With no name the search is skipped; a name the file system cannot search makes
    // FindFirstFileExW fail and also gives an empty map.
    if (directory.empty()) return sizes;
    WIN32_FIND_DATAW found;
    ui::UniqueFind search(::FindFirstFileExW((directory + L"\\*").c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!search) return sizes;
    do {
        // Directories are left out; each file's two 32-bit halves are joined, so high 1 and low 0
        // give 4294967296.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            sizes.emplace(found.cFileName, ULARGE_INTEGER{{found.nFileSizeLow, found.nFileSizeHigh}}.QuadPart);
    } while (::FindNextFileW(search.get(), &found));
    return sizes;
}

}  // namespace

// What every row of one reload shares.
struct TSHListView::FillContext {
    // Read once per reload rather than once per row.
    std::wstring dateSeparator = ui::DateSeparator();
    std::wstring timeSeparator = ui::TimeSeparator();
    // The sizes of the folder's files by name, from one listing of the directory: the
    // shell's find data may hold the low 32 bits of a size only.
    std::unordered_map<std::wstring, ULONGLONG> fileSizes;
    // A file's type name is its extension's: asked once per extension, not once per file.
    std::unordered_map<std::wstring, std::wstring> fileTypes;
};

SFGAOF TSHListView::AttributesOf(IShellFolder* folder, LPCITEMIDLIST id, SFGAOF query) {
    // query is both the mask asked for and the answer; a failure reads as no attributes.
    if (FAILED(folder->GetAttributesOf(1, &id, &query))) return 0;
    return query;
}

void TSHListView::CreateWnd() {
    // Columns come first so SetColumnWidth has something to size, and the image lists before
    // ShowFolder so the rows' image indexes resolve.
    AddColumns();
    SetColumnWidth();
    SetImageLists();
    ShowFolder();
}

void TSHListView::AddColumns() {
    // Inserts only the columns the window still lacks, so a rerun does not duplicate them; the
    // loop below then sets caption and alignment on all four.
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
        // With SHGFI_SYSICONINDEX the return is the handle of the system image list for that size,
        // set on the control without being copied.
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
    // Deleting rows sends the notifications that free the old ids before the new ones go in.
    DeleteAllItems();
    ui::ComPtr<IEnumIDList> objects;
    if (SUCCEEDED(folder->EnumObjects(Handle(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, objects.put())) && objects) {
        FillContext context;
        // One directory listing per reload, found by the folder's parsing name.
        context.fileSizes = FileSizesIn(GetDirectoryName());
        LPITEMIDLIST id = nullptr;
        while (objects->Next(1, &id, nullptr) == S_OK)
            AddItem(folder, UniqueItemIdList(std::exchange(id, nullptr)), context);
        SetColumnWidth();
    }
    // The folder pointer rides along as the sort's parameter; when enumeration failed the rows
    // were already deleted, so the sort finds none.
    SortItems(SortProc, reinterpret_cast<LPARAM>(folder));
    EndUpdate();
}

void TSHListView::AddItem(IShellFolder* folder, UniqueItemIdList id, FillContext& context) {
    const SFGAOF attributes =
        AttributesOf(folder, id.get(), SFGAO_HASSUBFOLDER | SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_FILESYSTEM);
    // An object with subfolders counts as a folder even without SFGAO_FOLDER.
    const bool isFolder = (attributes & (SFGAO_FOLDER | SFGAO_HASSUBFOLDER)) != 0;
    if (isFolder && !ShowFolders) return;
    // Files are filtered by their real names: a shown name may lack its extension.
    const std::wstring fileName = isFolder ? L"" : GetItemIDName(folder, id.get(), SHGDN_INFOLDER | SHGDN_FORPARSING);
    if (!isFolder && !CheckExt(fileName)) return;
    std::wstring name = GetItemIDName(folder, id.get(), SHGDN_INFOLDER);

    std::wstring size, date;
    WIN32_FIND_DATAW found{};
    if (SUCCEEDED(::SHGetDataFromIDListW(folder, id.get(), SHGDFIL_FINDDATA, &found, sizeof(found)))) {
        // Folders have an empty fileName and so fall back to the find data's size, as does any
        // file the directory listing missed.
        auto listed = context.fileSizes.find(fileName);
        size = SizeCell(listed != context.fileSizes.end()
                            ? listed->second
                            : ULARGE_INTEGER{{found.nFileSizeLow, found.nFileSizeHigh}}.QuadPart);
        date = DateCell(found.ftLastWriteTime, context.dateSeparator, context.timeSeparator);
    }
    std::wstring type;
    if (!isFolder && (attributes & SFGAO_FILESYSTEM)) {
        // Cached only for file-system files; two files whose ExtensionOf matches share one
        // TypeName call, while other objects are asked one by one.
        auto [known, added] = context.fileTypes.try_emplace(std::wstring(ExtensionOf(fileName)));
        if (added) known->second = TypeName(id.get());
        type = known->second;
    } else {
        type = TypeName(id.get());
    }

    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    // Appended at the end; the sort in ShowFolder sets the final order.
    item.iItem = Count();
    item.pszText = name.data();
    // The system image list's index, asked of the folder at hand: the index SHGetFileInfo
    // gives, without finding the folder again from the desktop down for every object.
    item.iImage = ::SHMapPIDLToSystemImageListIndex(folder, id.get(), nullptr);
    item.lParam = reinterpret_cast<LPARAM>(id.get());
    int index = InsertItem(item);
    // On failure id still owns the list and frees it on return.
    if (index < 0) return;
    id.release();  // the item's from here; its delete notification frees it
    SetItemText(index, 1, size);
    SetItemText(index, 2, type);
    SetItemText(index, 3, date);
}

std::wstring TSHListView::TypeName(LPCITEMIDLIST id) const {
    // SHGFI_PIDL takes an absolute list, so the row's relative id is joined to the folder's.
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
    // The low 16 bits of the HRESULT, taken as a signed short, are the order: 0xFFFF becomes -1,
    // first before second.
    return static_cast<short>(order & 0xFFFF);
}

}  // namespace viewer
