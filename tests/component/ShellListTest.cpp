// The shell file list on real folders: what it lists and how, its folder operations,
// the filter, double-click and re-creating its window.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>

#include "component/ShellListFixture.h"
#include "ui/Text.h"
#include "viewer/ItemIDs.h"

using ShellList = ShellListFixture;
using Names = ShellListFixture::Names;
using viewer::UniqueItemIdList;

namespace {

// Returns the user's date or time separator, or an empty string if the call fails, because the
// buffer starts zeroed.
std::wstring LocaleSeparator(LCTYPE type) {
    wchar_t text[16] = {};
    ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, text, 16);
    return text;
}

// The local time is turned into UTC with the current time zone and set as the last write time. The
// file is opened only for writing attributes.
void SetLastWriteTime(const std::wstring& path, SYSTEMTIME local) {
    SYSTEMTIME utc;
    FILETIME time;
    ASSERT_TRUE(::TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) && ::SystemTimeToFileTime(&utc, &time));
    ui::UniqueFile file(::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file && ::SetFileTime(file.get(), nullptr, nullptr, &time));
}

// The returned list owns the id list; if the call fails it holds null.
UniqueItemIdList SpecialFolder(int csidl) {
    LPITEMIDLIST list = nullptr;
    ::SHGetSpecialFolderLocation(nullptr, csidl, &list);
    return UniqueItemIdList(list);
}

// The object's name as its parent folder shows it, which is also the caption the list gives it.
std::wstring InFolderName(LPCITEMIDLIST absolute) {
    return viewer::GetItemIDName(viewer::DesktopFolder().get(), absolute, SHGDN_INFOLDER);
}

// GetProcessHeaps returns the total number of heaps, which can exceed 64, so the count is capped
// to the array. Any corrupt heap makes the result false.
bool AllHeapsValid() {
    HANDLE heaps[64];
    DWORD count = std::min<DWORD>(::GetProcessHeaps(64, heaps), 64);
    return std::all_of(heaps, heaps + count, [](HANDLE heap) { return ::HeapValidate(heap, 0, nullptr) != FALSE; });
}

// Pixel width of the text in the list's own font, which is what a column must fit.
int StringWidth(HWND list, const std::wstring& text) { return ListView_GetStringWidth(list, text.c_str()); }

}  // namespace

// Folders come first, then files in case-insensitive name order, so "Sub", "A.bmp", "b.txt",
// "c.JPG".
TEST_F(ShellList, ListsTheFolderInItsOwnOrderWithFourColumnsAndTheSystemIcons) {
    Make({L"b.txt", L"Sub\\", L"A.bmp", L"c.JPG"});
    ShowDir();
    EXPECT_EQ(list.GetDirectoryName(), Path());
    EXPECT_EQ(Captions(), (Names{L"Sub", L"A.bmp", L"b.txt", L"c.JPG"}));

    const HWND wnd = list.Handle();
    const struct {
        const wchar_t* caption;
        int format;
    } columns[] = {{L"名前", LVCFMT_LEFT},
                   {L"サイズ", LVCFMT_RIGHT},
                   {L"ファイルの種類", LVCFMT_LEFT},
                   {L"更新日時", LVCFMT_LEFT}};
    // Columns are name, size, file type and modified date, and only the size column is
    // right-aligned.
    ASSERT_EQ(list.ColumnCount(), 4);
    for (int c = 0; c < 4; ++c) {
        wchar_t caption[64] = {};
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_FMT;
        column.pszText = caption;
        column.cchTextMax = 64;
        ASSERT_TRUE(ListView_GetColumn(wnd, c, &column));
        EXPECT_EQ(std::wstring(caption), columns[c].caption);
        // Only the justification bits are compared, since fmt can carry other flags.
        EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, columns[c].format) << c;
        // Each column as wide as its caption and its widest cell.
        int width = ListView_GetColumnWidth(wnd, c);
        EXPECT_GE(width, StringWidth(wnd, caption)) << c;
        for (int i = 0; i < list.Count(); ++i) EXPECT_GE(width, StringWidth(wnd, list.ItemText(i, c))) << c << "," << i;
    }

    // The system's image lists, and each object's icon and type name as the shell gives them.
    SHFILEINFOW info{};
    // With SHGFI_SYSICONINDEX the call returns the system image list, and the list view must use
    // these same large and small lists.
    auto large =
        reinterpret_cast<HIMAGELIST>(::SHGetFileInfoW(Path().c_str(), 0, &info, sizeof(info), SHGFI_SYSICONINDEX));
    auto small = reinterpret_cast<HIMAGELIST>(
        ::SHGetFileInfoW(Path().c_str(), 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    EXPECT_EQ(ListView_GetImageList(wnd, LVSIL_NORMAL), large);
    EXPECT_EQ(ListView_GetImageList(wnd, LVSIL_SMALL), small);
    for (int i = 0; i < list.Count(); ++i) {
        const std::wstring path = dir / list.ItemText(i, 0);
        ASSERT_TRUE(::SHGetFileInfoW(path.c_str(), 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_TYPENAME));
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = i;
        ASSERT_TRUE(ListView_GetItem(wnd, &item));
        EXPECT_EQ(item.iImage, info.iIcon) << i;
        EXPECT_EQ(list.ItemText(i, 2), info.szTypeName) << i;
        EXPECT_NE(list.ItemText(i, 2), L"") << i;
    }
    // Row 0 is the folder "Sub" and row 1 is "A.bmp", so their type names must differ.
    EXPECT_NE(list.ItemText(0, 2), list.ItemText(1, 2));  // a folder and a file
    EXPECT_NE(list.ItemText(1, 2), list.ItemText(2, 2));  // .bmp and .txt
}

// The filter matches only the last extension, ignores case and applies only to files. "*.JPG"
// misses d.jpeg, e.bmp.txt is matched only by "*.TXT", and "BMP" without a wildcard matches no
// file. Folders such as Folder.txt appear whenever ShowFolders is set, whatever the filter.
TEST_F(ShellList, FilterPicksFilesAndShowFoldersAloneDecidesOnFolders) {
    Make({L"a.bmp", L"B.Jpg", L"c.JPG", L"d.jpeg", L"e.bmp.txt", L"noext", L"Folder.txt\\", L"Pics\\"});
    ShowDir();
    const Names folders = {L"Folder.txt", L"Pics"};
    const Names everyFile = {L"a.bmp", L"B.Jpg", L"c.JPG", L"d.jpeg", L"e.bmp.txt", L"noext"};
    const Names images = {L"a.bmp", L"B.Jpg", L"c.JPG"};
    auto join = [](Names first, const Names& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    const struct {
        const wchar_t* filter;
        bool showFolders;
        Names listed;
    } cases[] = {
        {L"*.BMP;*.JPG", true, join(folders, images)},   {L"*.BMP;*.JPG", false, images},
        {L"", true, join(folders, everyFile)},           {L"*.*", false, everyFile},
        {L"*.TXT", true, join(folders, {L"e.bmp.txt"})}, {L"BMP", true, folders},
    };
    for (const auto& c : cases) {
        list.ShowFolders = c.showFolders;
        // SetFilter reloads the list, so each case sees the ShowFolders value set just before it.
        list.SetFilter(c.filter);
        EXPECT_EQ(Captions(), c.listed) << ui::ToAnsi(c.filter) << " " << c.showFolders;
    }
}

// Covers characters outside any ANSI code page: an emoji outside the BMP, half-width katakana and
// accented Latin. The name and path must be the real wide names, so the file is found.
TEST_F(ShellList, NamesOutsideTheAnsiCodePageAreListedWithTheirRealPaths) {
    const Names names = {L"表ソ能.bmp", L"Zoë Ångström.bmp", L"中文图片.JPG", L"😀 smile.bmp", L"ｶﾅ.jpg"};
    Make(names);
    ShowDir();
    list.SetFilter(L"*.BMP;*.JPG");
    for (const auto& name : names) {
        SCOPED_TRACE(ui::ToAnsi(name));
        Select(name);
        EXPECT_EQ(list.GetFileName(), name);
        EXPECT_EQ(list.GetFullPath(), dir / name);
        EXPECT_TRUE(testsupport::FileExists(list.GetFullPath()));
    }
}

// The cell is bytes / 1024 + 1, right-aligned in ten characters with "KB". For example 5000 bytes:
// 5000 / 1024 = 4, plus 1 gives 5. And 1048576 gives 1024 + 1 = 1025.
TEST_F(ShellList, SizeCellsShowWholeKilobytesPlusOne) {
    const struct {
        const wchar_t* name;
        size_t bytes;
        const wchar_t* cell;
    } cases[] = {
        {L"0.bin", 0, L"       1KB"},       {L"1023.bin", 1023, L"       1KB"},  {L"1024.bin", 1024, L"       2KB"},
        {L"5000.bin", 5000, L"       5KB"}, {L"1M.bin", 1048576, L"    1025KB"},
    };
    for (const auto& c : cases) testsupport::WriteFileBytes(dir / c.name, std::string(c.bytes, 'x'));
    ShowDir();
    for (const auto& c : cases) EXPECT_EQ(list.ItemText(IndexOf(c.name), 1), c.cell) << ui::ToAnsi(c.name);
}

TEST_F(ShellList, DateCellShowsTheLocalTimeOfTheLastChange) {
    Make({L"1999.bmp", L"1975.bmp"});
    // SYSTEMTIME is year, month, day of week, day, hour, minute, second, milliseconds, so this is
    // 1999-02-02 08:26:30 local time.
    SetLastWriteTime(dir / L"1999.bmp", {1999, 2, 0, 2, 8, 26, 30, 0});
    SetLastWriteTime(dir / L"1975.bmp", {1975, 6, 0, 15, 12, 0, 0, 0});  // before DOS dates begin
    ShowDir();
    // The separators come from the user's locale, so the expected text matches whatever the
    // machine uses.
    const std::wstring date = LocaleSeparator(LOCALE_SDATE), time = LocaleSeparator(LOCALE_STIME);
    // Two-digit year and no seconds: "99", "02", "02" and "08" then "26".
    EXPECT_EQ(list.ItemText(IndexOf(L"1999.bmp"), 3), L"99" + date + L"02" + date + L"02 08" + time + L"26");
    // A time the cell cannot show leaves it empty instead of showing a wrong date.
    EXPECT_EQ(list.ItemText(IndexOf(L"1975.bmp"), 3), L"");
}

TEST_F(ShellList, TheDesktopAndItsChildrenHaveTheDesktopAsParent) {
    UniqueItemIdList drives = SpecialFolder(CSIDL_DRIVES);  // one item id below the desktop
    // An id list of size 2 holds only its two-byte terminator, which is the desktop. So the id
    // after drives' first id being that size proves drives is one level deep.
    ASSERT_EQ(viewer::GetItemIDsSize(viewer::GetNextItemID(drives.get())), 2);
    list.SetFolder(drives.get());
    EXPECT_EQ(viewer::GetItemIDsSize(list.GetFolder()), viewer::GetItemIDsSize(drives.get()));
    // The parent of a one-level folder is the desktop.
    EXPECT_EQ(viewer::GetItemIDsSize(list.GetParentID().get()), 2);

    list.MoveToParent();
    EXPECT_EQ(viewer::GetItemIDsSize(list.GetFolder()), 2);
    EXPECT_GE(IndexOf(InFolderName(drives.get())), 0);
    EXPECT_EQ(viewer::GetItemIDsSize(list.GetParentID().get()), 2);
    // Moving up from the desktop stays on the desktop and still lists drives' entry.
    list.MoveToParent();  // the desktop again
    EXPECT_EQ(viewer::GetItemIDsSize(list.GetFolder()), 2);
    EXPECT_GE(IndexOf(InFolderName(drives.get())), 0);

    ShowDir();
    list.MoveToParent();
    // GetDirectoryName has no trailing "\" while ExtractFilePath keeps one, hence the added
    // backslash.
    EXPECT_EQ(list.GetDirectoryName() + L"\\", ui::ExtractFilePath(Path()));
}

TEST_F(ShellList, FullPathInADriveRootHasOneBackslash) {
    list.SetDirectoryName(L"C:\\");
    // A drive root keeps its backslash, so the full path below has exactly one.
    ASSERT_EQ(list.GetDirectoryName(), L"C:\\");
    ASSERT_GT(list.Count(), 0);
    list.SetSelected(0);
    EXPECT_EQ(list.GetFullPath(), L"C:\\" + list.GetFileName());
    EXPECT_TRUE(testsupport::FileExists(list.GetFullPath()));
}

// Cases: a double-click on a folder enters it even with Execute off, and a double-click on a file
// stays. Both fire OnDblClick. A double-click on empty space does neither.
TEST_F(ShellList, DoubleClickGoesIntoAFolderEvenWithoutExecuteAndNeedsASelection) {
    Make({L"Sub\\", L"Sub\\inner.bmp", L"a.bmp"});
    list.Execute = false;
    int fired = 0;
    list.OnDblClick = [&] { ++fired; };
    const struct {
        const wchar_t* selected;  // null: nothing selected
        std::wstring folder;
        int fired;
    } cases[] = {{L"Sub", Path() + L"\\Sub", 1}, {L"a.bmp", Path(), 1}, {nullptr, Path(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected ? ui::ToAnsi(c.selected) : "nothing selected");
        ShowDir();
        fired = 0;
        RECT at{};
        if (c.selected) {
            Select(c.selected);
            // The label rectangle gives a point on the selected item's text, so the double-click
            // hits that item.
            ListView_GetItemRect(list.Handle(), list.Selected(), &at, LVIR_LABEL);
        } else {
            ::GetClientRect(list.Handle(), &at);
            // Two pixels above the client area's bottom, which lies below the few items listed
            // here.
            at.top = at.bottom - 2;  // below every item
        }
        ::SendMessageW(list.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.left + 2, (at.top + at.bottom) / 2));
        EXPECT_EQ(list.GetDirectoryName(), c.folder);
        EXPECT_EQ(fired, c.fired);
    }
    ShowDir();
    Select(L"Sub");
    // Calling DblClick directly must go into the selected folder just as the mouse message does.
    list.DblClick();
    EXPECT_EQ(Captions(), Names{L"inner.bmp"});
}

TEST_F(ShellList, SetFolderOfTheEmptyListShowsTheDesktop) {
    ShowDir();
    // Two zero bytes form an id list with only its terminator, and SetFolder of it must show the
    // desktop.
    const char empty[2] = {0, 0};  // not from the shell's allocator: the list takes a copy
    list.SetFolder(reinterpret_cast<LPCITEMIDLIST>(empty));
    EXPECT_EQ(viewer::GetItemIDsSize(list.GetFolder()), 2);
    EXPECT_GE(IndexOf(InFolderName(SpecialFolder(CSIDL_DRIVES).get())), 0);
}

// Wine parses no name longer than MAX_PATH, so the names here name the other folder up to
// a NUL and take their length from what follows it.
TEST_F(ShellList, ADirectoryNameLongerThan519CharactersChangesNothing) {
    Make({L"Other\\", L"Other\\o.bmp", L"here.bmp"});
    const std::wstring other = Path() + L"\\Other";
    const struct {
        std::wstring name;
        std::wstring folder;
    } cases[] = {
        {other + L'\0' + std::wstring(519 - other.size() - 1, L'x'), other},
        {other + L'\0' + std::wstring(520 - other.size() - 1, L'x'), Path()},
        {Path() + L"\\no such folder", Path()},
    };
    for (const auto& c : cases) {
        ShowDir();
        list.SetDirectoryName(c.name);
        EXPECT_EQ(list.GetDirectoryName(), c.folder) << c.name.size();
        EXPECT_EQ(Captions(), (c.folder == other ? Names{L"o.bmp"} : Names{L"Other", L"here.bmp"})) << c.name.size();
    }
}

// Setting the same filter again, or sending kFilterChangeMessage, still reloads the list and fires
// OnFilterChange, so files created since the last load appear.
TEST_F(ShellList, FilterChangeReloadsAndFiresAlsoWhenTheFilterStaysTheSame) {
    Make({L"a.bmp", L"x.txt"});
    ShowDir();
    int fired = 0;
    list.OnFilterChange = [&] { ++fired; };
    list.SetFilter(L"*.BMP");
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Captions(), Names{L"a.bmp"});

    Make({L"b.bmp"});
    list.SetFilter(L"*.BMP");
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(Captions(), (Names{L"a.bmp", L"b.bmp"}));

    Make({L"c.bmp"});
    ::SendMessageW(list.Handle(), viewer::TSHListView::kFilterChangeMessage, 0, 0);
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(Captions(), (Names{L"a.bmp", L"b.bmp", L"c.bmp"}));
}

TEST_F(ShellList, ARecreatedWindowShowsTheFolderAsItIsNow) {
    Make({L"old.bmp"});
    ShowDir();
    Select(L"old.bmp");
    ASSERT_TRUE(::DeleteFileW((dir / L"old.bmp").c_str()));
    Make({L"new.bmp"});

    // Re-creating the window lists the folder afresh, keeps its four columns and small image list,
    // and drops the old selection. The new window must keep the same parent and the form one
    // child.
    list.RecreateWnd();
    EXPECT_EQ(Captions(), Names{L"new.bmp"});
    EXPECT_EQ(list.ColumnCount(), 4);
    EXPECT_EQ(list.Selected(), -1);
    EXPECT_GT(ImageList_GetImageCount(ListView_GetImageList(list.Handle(), LVSIL_SMALL)), 0);
    EXPECT_EQ(::GetParent(list.Handle()), form.Handle());
    EXPECT_EQ(form.Children(), std::vector<ui::TControl*>{&list});
    Select(L"new.bmp");
    EXPECT_EQ(list.GetFullPath(), dir / L"new.bmp");

    // The old items' ids went once, with the old window: the next reload frees only new ones.
    Make({L"newer.bmp"});
    list.Update();
    EXPECT_EQ(Captions(), (Names{L"new.bmp", L"newer.bmp"}));
    // The heaps are checked after the reload, because item ids freed twice, once with the old
    // window and again on the reload, would corrupt them.
    EXPECT_TRUE(AllHeapsValid());
}

TEST_F(ShellList, AFolderThatWentAwayListsNothingAndStays) {
    Make({L"Gone\\", L"Gone\\a.bmp"});
    list.SetDirectoryName(dir / L"Gone");
    ASSERT_EQ(Captions(), Names{L"a.bmp"});
    ASSERT_TRUE(::DeleteFileW((dir / L"Gone\\a.bmp").c_str()) && ::RemoveDirectoryW((dir / L"Gone").c_str()));
    // Showing a deleted folder leaves the list empty.
    list.ShowFolder();
    EXPECT_EQ(list.Count(), 0);
    list.Update();  // its name no longer parses
    // Update cannot parse the name any more, so the directory name stays as it was.
    EXPECT_EQ(list.GetDirectoryName(), dir / L"Gone");
}

TEST_F(ShellList, WithoutAFolderTheItemsStayAndNothingElseHappens) {
    Make({L"Sub\\", L"a.bmp"});
    ShowDir();
    Select(L"Sub");
    // An empty id list leaves the list with no folder, but its items stay as they were.
    list.SetThisFolderID(UniqueItemIdList());
    EXPECT_EQ(list.GetFolder(), nullptr);
    EXPECT_EQ(Captions(), (Names{L"Sub", L"a.bmp"}));
    list.ShowFolder();
    list.Update();
    list.DblClick();
    list.SetFilter(L"*.TXT");
    EXPECT_EQ(Captions(), (Names{L"Sub", L"a.bmp"}));
    EXPECT_EQ(list.GetDirectoryName(), L"");
    EXPECT_EQ(list.GetFileName(), L"");
    // Without a folder the parent id is the desktop's, the terminator-only list of size 2.
    EXPECT_EQ(viewer::GetItemIDsSize(list.GetParentID().get()), 2);

    list.SetFilter(L"");
    // Setting the directory again restores normal loading, with the filter cleared.
    ShowDir();
    EXPECT_EQ(Captions(), (Names{L"Sub", L"a.bmp"}));
}

TEST_F(ShellList, AFileOfFourGigabytesOrMoreShowsItsWholeSize) {
    // Sparse: the size is set, nothing is written.
    {
        ui::UniqueFile file(
            ::CreateFileW((dir / L"big.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        ASSERT_TRUE(file);
        LARGE_INTEGER size;
        // 4 GiB plus 1024 bytes, a size that does not fit in 32 bits.
        size.QuadPart = (4ll << 30) + 1024;
        ASSERT_TRUE(::SetFilePointerEx(file.get(), size, nullptr, FILE_BEGIN) && ::SetEndOfFile(file.get()));
    }
    ShowDir();
    // The size uses all 64 bits: 4294968320 / 1024 = 4194305, plus 1 gives 4194306. The low 32
    // bits alone would show 2KB.
    EXPECT_EQ(list.ItemText(IndexOf(L"big.bin"), 1), L" 4194306KB");
}
