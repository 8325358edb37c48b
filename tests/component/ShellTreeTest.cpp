// The shell folder tree over real folders: what becomes a node, loading on expansion,
// finding a folder by its id list, a new window, and no leaks.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/ResourceCounts.h"
#include "support/TestSupport.h"
#include "ui/Form.h"
#include "viewer/Shtreeview.h"

using viewer::TSHTreeView;
using viewer::UniqueItemIdList;

namespace {

UniqueItemIdList ListOf(const std::wstring& path) {
    LPITEMIDLIST list = nullptr;
    ::SHParseDisplayName(path.c_str(), nullptr, &list, 0, nullptr);
    return UniqueItemIdList(list);
}

// The shell's ids of file-system folders carry their times, the last access included, and
// the tree compares ids byte for byte. Under Wine on Linux a folder's first listing after
// it changed moves its access time: every folder of the test is listed once first, so the
// ids the test makes and those the tree's listings give stay the same.
void ListOnce(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) ::FindClose(find);
}

std::wstring WithoutBackslash(std::wstring path) {
    if (!path.empty() && path.back() == L'\\') path.pop_back();
    return path;
}

}  // namespace

class ShellTree : public testing::Test {
protected:
    void SetUp() override {
        // A\ holds only a file; B\C\D\ is a path of folders; H\ is hidden; f.txt is a file.
        for (const wchar_t* folder : {L"A", L"B", L"B\\C", L"B\\C\\D", L"H"}) {
            ASSERT_TRUE(::CreateDirectoryW((dir / folder).c_str(), nullptr));
        }
        ::SetFileAttributesW((dir / L"H").c_str(), FILE_ATTRIBUTE_HIDDEN);
        testsupport::WriteFileBytes(dir / L"A\\a.txt", "a");
        testsupport::WriteFileBytes(dir / L"f.txt", "f");
        std::wstring top = WithoutBackslash(dir.Path());
        for (const std::wstring& folder : {top.substr(0, top.rfind(L'\\')), top, dir / L"A", dir / L"B", dir / L"B\\C",
                                           dir / L"B\\C\\D", dir / L"H"}) {
            ListOnce(folder);
        }
        form = std::make_unique<ui::TForm>(ui::TForm::Params{});
        form->SetBounds(0, 0, 300, 400);
        tree = std::make_unique<TSHTreeView>(form.get(), ui::TAlign::Client, 300);
    }
    void TearDown() override {
        tree.reset();
        form.reset();
    }
    std::vector<std::wstring> Children(HTREEITEM node) const {
        std::vector<std::wstring> texts;
        for (HTREEITEM child = TreeView_GetChild(tree->Handle(), node); child;
             child = TreeView_GetNextSibling(tree->Handle(), child)) {
            texts.push_back(tree->NodeText(child));
        }
        return texts;
    }
    HTREEITEM ChildNamed(HTREEITEM node, const std::wstring& text) const {
        for (HTREEITEM child = TreeView_GetChild(tree->Handle(), node); child;
             child = TreeView_GetNextSibling(tree->Handle(), child)) {
            if (tree->NodeText(child) == text) return child;
        }
        return nullptr;
    }
    bool Expanded(HTREEITEM node) const {
        return (TreeView_GetItemState(tree->Handle(), node, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    }
    HTREEITEM TestFolderNode() {
        HTREEITEM node = tree->SearchID(ListOf(WithoutBackslash(dir.Path())).get());
        if (node) TreeView_Expand(tree->Handle(), node, TVE_EXPAND);
        return node;
    }

    testsupport::TempFolder dir;
    std::unique_ptr<ui::TForm> form;
    std::unique_ptr<TSHTreeView> tree;
};

TEST_F(ShellTree, StartsWithTheDesktopSelectedAndItsFoldersBelow) {
    HTREEITEM root = tree->Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(tree->Selected(), root);
    EXPECT_TRUE(Expanded(root));
    EXPECT_FALSE(Children(root).empty());
    EXPECT_EQ(viewer::GetItemIDsSize(tree->NodeData(root)->ItemID.get()), 2);
    EXPECT_FALSE(tree->NodeData(root)->ParentID);
}

TEST_F(ShellTree, OnlyVisibleFoldersBecomeNodesAndAFolderOfFilesLosesItsButton) {
    HTREEITEM folder = TestFolderNode();
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(tree->GetPath(), WithoutBackslash(dir.Path()));
    EXPECT_EQ(Children(folder), (std::vector<std::wstring>{L"A", L"B"}));

    HTREEITEM filesOnly = ChildNamed(folder, L"A");
    TreeView_Expand(tree->Handle(), filesOnly, TVE_EXPAND);
    EXPECT_TRUE(Children(filesOnly).empty());
    EXPECT_FALSE(tree->HasChildren(filesOnly));
}

TEST_F(ShellTree, SearchIdLoadsThePathAndSelectsTheNodeOrChangesNothing) {
    struct Case {
        const char* name;
        std::wstring path;   // empty: the desktop's own (empty) list
        std::wstring found;  // the path of the node found; empty: none
    } cases[] = {
        {"the desktop", L"", L"desktop"},
        {"a deep folder", dir / L"B\\C\\D", dir / L"B\\C\\D"},
        {"a file", dir / L"f.txt", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HTREEITEM before = ChildNamed(tree->Root(), tree->NodeText(TreeView_GetChild(tree->Handle(), tree->Root())));
        TreeView_SelectItem(tree->Handle(), before);
        UniqueItemIdList list = c.path.empty() ? viewer::DesktopItemID() : ListOf(c.path);
        ASSERT_TRUE(list);
        HTREEITEM node = tree->SearchID(list.get());
        if (c.found.empty()) {
            EXPECT_EQ(node, nullptr);
            EXPECT_EQ(tree->Selected(), before);
        } else if (c.path.empty()) {
            EXPECT_EQ(node, tree->Root());
            EXPECT_EQ(tree->Selected(), tree->Root());
        } else {
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(tree->Selected(), node);
            EXPECT_EQ(tree->NodeText(node), L"D");
            EXPECT_EQ(tree->GetPath(), c.found);
        }
    }
}

TEST_F(ShellTree, AFolderWhoseTimesMovedIsStillFound) {
    HTREEITEM d = tree->SearchID(ListOf(dir / L"B\\C\\D").get());
    ASSERT_NE(d, nullptr);
    // A file recorded into D moves its times: a new id of D differs from the node's bytes.
    {
        ui::UniqueFile folder(::CreateFileW((dir / L"B\\C\\D").c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        ASSERT_TRUE(folder);
        FILETIME later{0, 0x01E00000};  // some time in 2012
        ASSERT_TRUE(::SetFileTime(folder.get(), &later, &later, &later));
    }
    UniqueItemIdList moved = ListOf(dir / L"B\\C\\D");
    ASSERT_TRUE(moved);
    UniqueItemIdList nodeList = tree->NodeData(d)->GetFullItemID();
    ASSERT_NE(viewer::GetItemIDsSize(nodeList.get()), 0);
    bool sameBytes = viewer::GetItemIDsSize(moved.get()) == viewer::GetItemIDsSize(nodeList.get()) &&
                     std::memcmp(moved.get(), nodeList.get(), viewer::GetItemIDsSize(moved.get())) == 0;
    ASSERT_FALSE(sameBytes);

    TreeView_SelectItem(tree->Handle(), tree->Root());
    EXPECT_EQ(tree->SearchID(moved.get()), d);
    EXPECT_EQ(tree->Selected(), d);
}

TEST_F(ShellTree, OnExpandingIsAskedOnTheFirstExpansionOnly) {
    HTREEITEM folder = TestFolderNode();
    ASSERT_NE(folder, nullptr);
    HTREEITEM b = ChildNamed(folder, L"B");
    int asked = 0;
    tree->OnExpanding = [&](HTREEITEM, bool& allow) {
        ++asked;
        allow = false;
    };
    TreeView_Expand(tree->Handle(), b, TVE_EXPAND);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(Expanded(b));
    EXPECT_EQ(Children(b), std::vector<std::wstring>{L"C"});  // loaded all the same

    TreeView_Expand(tree->Handle(), b, TVE_EXPAND);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Expanded(b));
}

TEST_F(ShellTree, NoSelectionGivesEmptyPaths) {
    TreeView_SelectItem(tree->Handle(), nullptr);
    EXPECT_EQ(tree->GetPath(), L"");
    EXPECT_EQ(tree->GetNodePath(), L"");
}

TEST_F(ShellTree, ANewWindowStartsAgainFromTheDesktop) {
    std::vector<std::wstring> firstLevel = Children(tree->Root());
    ASSERT_NE(tree->SearchID(ListOf(dir / L"B\\C\\D").get()), nullptr);
    tree->RecreateWnd();
    EXPECT_EQ(tree->Selected(), tree->Root());
    EXPECT_EQ(Children(tree->Root()), firstLevel);
    HTREEITEM node = tree->SearchID(ListOf(dir / L"B\\C\\D").get());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(tree->GetPath(), dir / L"B\\C\\D");
}

TEST_F(ShellTree, AThousandExpansionsLeaveNoObjectsAndNoMemoryBehind) {
    HTREEITEM folder = TestFolderNode();
    ASSERT_NE(folder, nullptr);
    HTREEITEM b = ChildNamed(folder, L"B");
    auto reload = [&](int times) {
        for (int i = 0; i < times; ++i) {
            // Collapsing with a reset deletes the children, so the next expansion loads them again.
            TreeView_Expand(tree->Handle(), b, TVE_COLLAPSE | TVE_COLLAPSERESET);
            TreeView_Expand(tree->Handle(), b, TVE_EXPAND);
        }
    };
    reload(50);  // the shell's own caches fill here
    auto before = testsupport::CountResources();
    reload(1000);
    auto after = testsupport::CountResources();
    ASSERT_EQ(Children(b), std::vector<std::wstring>{L"C"});
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.userObjects, before.userObjects);
    // A node's data alone (two id lists and the object) take well over 16 bytes.
    EXPECT_LT(static_cast<long long>(after.heapBytes) - static_cast<long long>(before.heapBytes), 16 * 1000);
}

TEST_F(ShellTree, AFolderMissingFromTheTreeIsNotTakenForOneOfTheSameNameElsewhere) {
    // P\Old\Screens is loaded; P\Screens is made afterwards, so P's loaded children lack it.
    for (const wchar_t* folder : {L"P", L"P\\Old", L"P\\Old\\Screens"}) {
        ASSERT_TRUE(::CreateDirectoryW((dir / folder).c_str(), nullptr));
    }
    {
        // Other times than the new folder's: their ids differ in more than the path.
        ui::UniqueFile old(::CreateFileW((dir / L"P\\Old\\Screens").c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ,
                                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        ASSERT_TRUE(old);
        FILETIME earlier{0, 0x01E00000};
        ASSERT_TRUE(::SetFileTime(old.get(), &earlier, &earlier, &earlier));
    }
    for (const wchar_t* folder : {L"P", L"P\\Old", L"P\\Old\\Screens"}) ListOnce(dir / folder);
    HTREEITEM oldScreens = tree->SearchID(ListOf(dir / L"P\\Old\\Screens").get());
    ASSERT_NE(oldScreens, nullptr);
    ASSERT_TRUE(::CreateDirectoryW((dir / L"P\\Screens").c_str(), nullptr));
    ListOnce(dir / L"P\\Screens");
    ListOnce(dir / L"P");

    TreeView_SelectItem(tree->Handle(), tree->Root());
    HTREEITEM found = tree->SearchID(ListOf(dir / L"P\\Screens").get());
    EXPECT_NE(found, oldScreens);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(tree->Selected(), tree->Root());
}
