// Item id lists as bytes: sizes, copies and joins, and the three kinds of display name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ui/Text.h"
#include "viewer/ItemIDs.h"

using viewer::UniqueItemIdList;

namespace {

// A list of item ids whose data bytes are `fill`, one id per size given, terminated.
std::string ListBytes(std::initializer_list<int> sizes, char fill = 'x') {
    // Each id starts with its size cb as two little-endian bytes that count themselves, followed
    // by cb-2 fill bytes, and two zero bytes end the list. For example, ListBytes({20, 14}) is
    // 20+14+2 = 36 bytes.
    std::string bytes;
    for (int cb : sizes) {
        bytes += static_cast<char>(cb & 0xFF);
        bytes += static_cast<char>(cb >> 8);
        bytes += std::string(static_cast<size_t>(cb - 2), fill);
    }
    return bytes + std::string(2, '\0');
}

// The pointer aims into the string's own buffer, so it stays valid only while that string lives
// and is not changed.
LPCITEMIDLIST AsList(const std::string& bytes) { return reinterpret_cast<LPCITEMIDLIST>(bytes.data()); }

// GetItemIDsSize counts the terminator, so the copy holds the whole list and comparing it with
// ListBytes checks the terminator too.
std::string BytesOf(LPCITEMIDLIST list) {
    return std::string(reinterpret_cast<const char*>(list), static_cast<size_t>(viewer::GetItemIDsSize(list)));
}

}  // namespace

TEST(ItemIDs, SizesCountEveryIdAndTheTerminator) {
    // A null list measures 0, while an empty list measures 2 because it still holds its
    // terminator.
    EXPECT_EQ(viewer::GetItemIDsSize(nullptr), 0);
    EXPECT_EQ(viewer::GetItemIDsSize(AsList(ListBytes({}))), 2);
    EXPECT_EQ(viewer::GetItemIDsSize(AsList(ListBytes({20, 14}))), 36);
    std::string two = ListBytes({20, 14});
    // The next id begins 20 bytes on, at the second id's size field.
    EXPECT_EQ(reinterpret_cast<const char*>(viewer::GetNextItemID(AsList(two))), two.data() + 20);
    std::string empty = ListBytes({});
    // On the terminator, GetNextItemID returns the same pointer.
    EXPECT_EQ(viewer::GetNextItemID(AsList(empty)), AsList(empty));  // the terminator stays put
}

TEST(ItemIDs, JoinsTakeTheFirstListsIdsThenTheWholeSecond) {
    // x holds ids of 6 and 4 bytes, making 12 bytes with its terminator. y holds one id of 5
    // bytes, making 7.
    const std::string x = ListBytes({6, 4}, 'x'), y = ListBytes({5}, 'y'), empty = ListBytes({});
    struct Case {
        const char* name;
        LPCITEMIDLIST first;
        LPCITEMIDLIST second;
        std::string bytes;
    } cases[] = {
        {"null and X", nullptr, AsList(x), x},
        {"empty and X", AsList(empty), AsList(x), x},
        {"X and empty", AsList(x), AsList(empty), x},
        {"X and Y", AsList(x), AsList(y), x.substr(0, x.size() - 2) + y},
    };
    // "X and Y" expects x without its 2-byte terminator followed by all of y: 10 + 7 = 17 bytes.
    for (const auto& c : cases) {
        UniqueItemIdList joined = viewer::ConcatItemIDs(c.first, c.second);
        ASSERT_TRUE(joined) << c.name;
        EXPECT_EQ(BytesOf(joined.get()), c.bytes) << c.name;
        // Even when the first list is null or empty and the bytes equal the second list, the
        // result is a separate allocation that joined owns.
        EXPECT_NE(joined.get(), c.second) << c.name;  // always a new list
    }
}

TEST(ItemIDs, CopiesAreNewListsAndZeroedAllocationsTerminateWhatIsCopiedIn) {
    const std::string empty = ListBytes({});
    UniqueItemIdList copy = viewer::CopyItemIDs(AsList(empty));
    ASSERT_TRUE(copy);
    EXPECT_EQ(BytesOf(copy.get()), empty);
    // A null list gives an empty handle, not an empty list.
    EXPECT_FALSE(viewer::CopyItemIDs(nullptr));

    // A folder's parent: its first id copied into a zeroed buffer two bytes longer.
    const std::string folder = ListBytes({8, 6});
    // AllocItemIDs zeroes the buffer, so the two bytes after the 8 copied ones already form the
    // terminator and the list measures 8 + 2.
    UniqueItemIdList parent = viewer::AllocItemIDs(8 + 2);
    ASSERT_TRUE(parent);
    std::memcpy(parent.get(), folder.data(), 8);
    EXPECT_EQ(BytesOf(parent.get()), ListBytes({8}));
}

TEST(ItemIDs, ATreeNodeOwnsCopiesAndLeavesItsArgumentsAlone) {
    const std::string parent = ListBytes({10}, 'p'), item = ListBytes({7}, 'i');
    const std::string parentBefore = parent, itemBefore = item;
    {
        // The node holds its own copies, so its pointers differ from the arguments' buffers.
        viewer::TItemIDs node(AsList(parent), AsList(item));
        EXPECT_NE(node.ParentID.get(), AsList(parent));
        EXPECT_NE(node.ItemID.get(), AsList(item));
        // The full id is the parent's ids without their terminator (10 bytes) followed by the
        // item's whole list (7 + 2 bytes), 19 bytes in all.
        EXPECT_EQ(BytesOf(node.GetFullItemID().get()), ListBytes({10}, 'p').substr(0, 10) + item);
        // With a null parent, ParentID stays empty and the full id is just the item's list, which
        // here is only the 2-byte terminator.
        viewer::TItemIDs desktop(nullptr, AsList(ListBytes({})));
        EXPECT_FALSE(desktop.ParentID);
        EXPECT_EQ(viewer::GetItemIDsSize(desktop.GetFullItemID().get()), 2);
    }
    // After the nodes are destroyed, the argument buffers are unchanged, because the nodes freed
    // only their copies.
    EXPECT_EQ(parent, parentBefore);
    EXPECT_EQ(item, itemBefore);
}

namespace {

// A folder that answers GetDisplayNameOf as a test tells it; nothing else is used.
class NamingFolder : public IShellFolder {
public:
    // GetDisplayNameOf returns result and hands back a copy of answer, and each case sets both
    // before the call.
    HRESULT result = S_OK;
    STRRET answer{};

    HRESULT STDMETHODCALLTYPE GetDisplayNameOf(LPCITEMIDLIST, SHGDNF, STRRET* name) override {
        *name = answer;
        if (answer.uType == STRRET_WSTR) {  // the caller frees it, as the shell's own would be
            size_t bytes = (std::wcslen(answer.pOleStr) + 1) * sizeof(wchar_t);
            name->pOleStr = static_cast<LPWSTR>(::CoTaskMemAlloc(bytes));
            std::memcpy(name->pOleStr, answer.pOleStr, bytes);
        }
        return result;
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // AddRef and Release never delete the object, since it lives on the test's stack.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND, IBindCtx*, LPWSTR, ULONG*, LPITEMIDLIST*, ULONG*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE EnumObjects(HWND, SHCONTF, IEnumIDList**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE BindToObject(LPCITEMIDLIST, IBindCtx*, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE BindToStorage(LPCITEMIDLIST, IBindCtx*, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CompareIDs(LPARAM, LPCITEMIDLIST, LPCITEMIDLIST) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateViewObject(HWND, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT, LPCITEMIDLIST*, SFGAOF*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetUIObjectOf(HWND, UINT, LPCITEMIDLIST*, REFIID, UINT*, void**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetNameOf(HWND, LPCITEMIDLIST, LPCWSTR, SHGDNF, LPITEMIDLIST*) override {
        return E_NOTIMPL;
    }
};

}  // namespace

TEST(ItemIDs, DisplayNamesOfEveryKindKeepEveryCharacter) {
    // An id whose data hold ANSI text after a three-byte header: the text starts at byte 5
    // of the list. In Shift-JIS 表, ソ and 能 have a backslash as their second byte.
    const bool japanese = ::GetACP() == 932;
    // Under code page 932 the names use characters whose second Shift-JIS byte is a backslash,
    // along with half-width kana. Elsewhere they use accented Latin letters.
    const std::wstring offsetName = japanese ? L"表ソ能.bmp" : L"Zoë Ærø.bmp",
                       recordName = japanese ? L"ｶﾅ.JPG" : L"Ø.JPG";
    // The bytes are two size bytes, "hdr", the ANSI name and its NUL, so the name starts 5 bytes
    // into the list, matching uOffset below.
    std::string id = std::string(2, '\0') + "hdr" + ui::ToAnsi(offsetName) + '\0';
    // Only the low size byte is set; the high byte stays zero, which holds as long as the id is
    // shorter than 256 bytes.
    id[0] = static_cast<char>(id.size());
    // The id followed by a terminator makes a one-id list.
    std::string list = id + std::string(2, '\0');

    // CJK characters and an emoji stored as a surrogate pair check that the wide path drops no
    // character.
    wchar_t wide[] = L"Zoë 中文 😀.bmp";
    NamingFolder folder;
    struct Case {
        const char* name;
        STRRET answer;
        HRESULT result;
        std::wstring expected;
    } cases[4];
    cases[0] = {"wide text", {}, S_OK, wide};
    cases[0].answer.uType = STRRET_WSTR;
    cases[0].answer.pOleStr = wide;
    cases[1] = {"ANSI text at an offset into the list", {}, S_OK, offsetName};
    cases[1].answer.uType = STRRET_OFFSET;
    cases[1].answer.uOffset = 5;
    cases[2] = {"ANSI text in the record", {}, S_OK, recordName};
    cases[2].answer.uType = STRRET_CSTR;
    // cStr is a fixed-size array inside the STRRET record, and recordName is short enough to fit.
    std::strcpy(cases[2].answer.cStr, ui::ToAnsi(recordName).c_str());
    // This case keeps the valid answer from case 2 but expects an empty name, so any result other
    // than S_OK gives no name, even though S_FALSE is a success code.
    cases[3] = {"a folder that answers S_FALSE", cases[2].answer, S_FALSE, L""};
    for (const auto& c : cases) {
        folder.answer = c.answer;
        folder.result = c.result;
        // The offset case reads its text relative to this very list, so the list passed here must
        // be the one built above.
        EXPECT_EQ(viewer::GetItemIDName(&folder, AsList(list), SHGDN_NORMAL), c.expected) << c.name;
    }
}
