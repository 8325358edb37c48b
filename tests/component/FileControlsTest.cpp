// The file-system controls on their own: the file list's masks, the folder list's entries.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "support/TestSupport.h"
#include "ui/DirectoryListBox.h"
#include "ui/FileListBox.h"
#include "ui/Folders.h"
#include "ui/Form.h"

namespace {

// Copies the entries in display order, so the tests compare whole lists with their order.
std::vector<std::wstring> Items(const ui::TListBox& list) {
    std::vector<std::wstring> items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.Item(i));
    return items;
}

}  // namespace

class FileControls : public testing::Test {
protected:
    // The folder list changes the process's current directory, so the directory is saved here and
    // restored in TearDown so that it does not leak into later tests.
    void SetUp() override { saved_ = ui::CurrentDirectory(); }
    void TearDown() override { ::SetCurrentDirectoryW(saved_.c_str()); }
    testsupport::TempFolder dir;
    ui::TForm form{ui::TForm::Params{}};

private:
    std::wstring saved_;
};

TEST_F(FileControls, TheFileListShowsTheFilesThatMatchItsMaskOnceEachSorted) {
    for (const wchar_t* name : {L"b.JPG", L"a.bmp", L"c.txt", L"D.Bmp", L"e.jpeg"})
        testsupport::WriteFileBytes(dir / name, "x");
    ::CreateDirectoryW((dir / L"folder.bmp").c_str(), nullptr);
    ui::TFileListBox files(&form, 0, 0, 200, 200, {.multiSelect = true});
    int changes = 0;
    files.OnChange = [&] { ++changes; };
    // Setting the directory fires one change, and each mask set below fires one more; that sum is
    // the total checked at the end.
    files.SetDirectory(dir.Path());
    // Masks match regardless of case. A file matching two patterns is listed once, a space after
    // ';' is accepted, and the folder whose name ends in .bmp is never listed. Items are sorted
    // without regard to case.
    struct Case {
        const wchar_t* mask;
        std::vector<std::wstring> items;
    } cases[] = {
        {L"*.BMP;*.JPG", {L"a.bmp", L"b.JPG", L"D.Bmp"}},
        {L"*.bmp; *.BMP", {L"a.bmp", L"D.Bmp"}},
        {L"*.txt", {L"c.txt"}},
        {L"*.*", {L"a.bmp", L"b.JPG", L"c.txt", L"D.Bmp", L"e.jpeg"}},
        {L"*.gif", {}},
    };
    for (const auto& c : cases) {
        files.SetMask(c.mask);
        EXPECT_EQ(Items(files), c.items) << testing::PrintToString(std::wstring(c.mask));
    }
    EXPECT_EQ(changes, 1 + static_cast<int>(std::size(cases)));
}

TEST_F(FileControls, TheFolderListShowsTheChainOpenThenTheVisibleSubfoldersAndFeedsItsFileList) {
    // The hidden folder and the bitmap file must both stay out of the folder entries, and A must
    // sort before b despite their case.
    for (const wchar_t* name : {L"Top", L"Top\\Mid", L"Top\\Mid\\b", L"Top\\Mid\\A", L"Top\\Mid\\hidden"})
        ::CreateDirectoryW((dir / name).c_str(), nullptr);
    ::SetFileAttributesW((dir / L"Top\\Mid\\hidden").c_str(), FILE_ATTRIBUTE_HIDDEN);
    testsupport::WriteFileBytes(dir / L"Top\\Mid\\shot.bmp", "x");
    ui::TDirectoryListBox folders(&form, 0, 0, 200, 200);
    ui::TFileListBox files(&form, 0, 0, 200, 200);
    folders.SetFileList(&files);
    int changes = 0;
    folders.OnChange = [&] { ++changes; };
    const std::wstring mid = dir / L"Top\\Mid";
    folders.SetDirectory(mid);

    std::vector<std::wstring> paths;
    for (int i = 0; i < folders.Count(); ++i) paths.push_back(folders.GetItemPath(i));
    // The expected list is the chain from the root down to Mid, followed by Mid's visible
    // subfolders.
    std::vector<std::wstring> expected = ui::FolderChain(mid);
    expected.push_back(mid + L"\\A");
    expected.push_back(mid + L"\\b");
    EXPECT_EQ(paths, expected);
    EXPECT_EQ(folders.GetItemPath(folders.ItemIndex()), mid);
    EXPECT_EQ(folders.Directory(), mid);
    EXPECT_EQ(ui::CurrentDirectory(), mid);
    // Linked through SetFileList, the file list followed the folder list into Mid.
    EXPECT_EQ(Items(files), std::vector<std::wstring>{L"shot.bmp"});
    EXPECT_EQ(changes, 1);
}

TEST_F(FileControls, AFolderThatCannotBeOpenedLeavesTheListAndTheCurrentFolderWhereTheyWere) {
    ui::TDirectoryListBox folders(&form, 0, 0, 200, 200);
    folders.SetDirectory(dir.Path());
    const std::wstring before = folders.Directory();
    int changes = 0;
    folders.OnChange = [&] { ++changes; };
    // A missing folder, an over-long name and a name with a character not allowed in paths each
    // throw. After each one, the directory, the selection and the current folder stay where they
    // were.
    for (const std::wstring& path : {dir / L"missing", dir / std::wstring(300, L'x'), std::wstring(L"C:\\a<b")}) {
        EXPECT_THROW(folders.SetDirectory(path), std::exception) << testing::PrintToString(path);
        EXPECT_EQ(folders.Directory(), before);
        EXPECT_EQ(folders.GetItemPath(folders.ItemIndex()), before);
        EXPECT_EQ(ui::CurrentDirectory(), before);
    }
    // A failed change never fires OnChange.
    EXPECT_EQ(changes, 0);
}
