/*
 * Measures, walks, copies and joins item id lists by the 16-bit size at the head of each id, and
 * asks the shell for an item's name, icon index and attributes. New lists come zero-filled from
 * AllocItemIDs, so a copy or join that writes all but the last two bytes is already terminated.
 * TItemIDs keeps a parent list and a relative item list and joins them into a fresh absolute list
 * whenever one is needed.
 */
#include "viewer/ItemIDs.h"

#include <shlwapi.h>

#include <cstring>

namespace viewer {

namespace {
// Zero on the terminator, which is how every walk here knows the list has ended.
USHORT FirstIdSize(LPCITEMIDLIST list) { return list->mkid.cb; }
}  // namespace

LPCITEMIDLIST GetNextItemID(LPCITEMIDLIST list) {
    return reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const BYTE*>(list) + FirstIdSize(list));
}

int GetItemIDsSize(LPCITEMIDLIST list) {
    if (!list) return 0;
    // Starts at 2 for the terminator; ids of 14 and 20 bytes give 2 + 14 + 20 = 36.
    int size = 2;
    for (; FirstIdSize(list) != 0; list = GetNextItemID(list)) size += FirstIdSize(list);
    return size;
}

UniqueItemIdList AllocItemIDs(int size) {
    auto* bytes = static_cast<BYTE*>(::CoTaskMemAlloc(static_cast<SIZE_T>(size)));
    if (bytes) std::memset(bytes, 0, static_cast<size_t>(size));
    return UniqueItemIdList(reinterpret_cast<LPITEMIDLIST>(bytes));
}

UniqueItemIdList CopyItemIDs(LPCITEMIDLIST list) {
    if (!list) return {};
    int size = GetItemIDsSize(list);
    UniqueItemIdList copy = AllocItemIDs(size);
    if (copy) std::memcpy(copy.get(), list, static_cast<size_t>(size));
    return copy;
}

UniqueItemIdList ConcatItemIDs(LPCITEMIDLIST first, LPCITEMIDLIST second) {
    // The first list's terminator is dropped so the ids of second follow straight on and its
    // terminator ends the result: 36 and 22 bytes give 34 + 22 = 56.
    int firstBytes = first ? GetItemIDsSize(first) - 2 : 0;
    int secondBytes = GetItemIDsSize(second);
    UniqueItemIdList joined = AllocItemIDs(firstBytes + secondBytes);
    if (!joined) return joined;
    auto* at = reinterpret_cast<BYTE*>(joined.get());
    if (firstBytes) std::memcpy(at, first, static_cast<size_t>(firstBytes));
    std::memcpy(at + firstBytes, second, static_cast<size_t>(secondBytes));
    return joined;
}

std::wstring GetItemIDName(IShellFolder* folder, LPCITEMIDLIST list, DWORD flags) {
    STRRET name{};
    // Only S_OK counts; any other result leaves the name empty.
    if (folder->GetDisplayNameOf(list, flags, &name) != S_OK) return {};
    // Takes the name by its kind (wide text, ANSI text in the record or at an offset into
    // the list) and frees what the shell allocated for it. Kept wide, so no character is lost.
    wchar_t* text = nullptr;
    if (FAILED(::StrRetToStrW(&name, list, &text)) || !text) return {};
    std::wstring result = text;
    ::CoTaskMemFree(text);
    return result;
}

int GetItemIDIcon(LPCITEMIDLIST absolute, UINT flags) {
    SHFILEINFOW info{};
    ::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(absolute), 0, &info, sizeof(info), flags);
    if ((flags & SHGFI_ICON) && info.hIcon) ::DestroyIcon(info.hIcon);  // only the index is wanted
    // The zero-initialised info leaves 0 here when the call fails.
    return info.iIcon;
}

TItemIDs::TItemIDs(LPCITEMIDLIST parent, LPCITEMIDLIST item)
    : ParentID(CopyItemIDs(parent)), ItemID(CopyItemIDs(item)) {}

UniqueItemIdList TItemIDs::GetFullItemID() const { return ConcatItemIDs(ParentID.get(), ItemID.get()); }

DWORD TItemIDs::GetItemAttributes() const {
    UniqueItemIdList full = GetFullItemID();
    if (!full) return 0;
    SHFILEINFOW info{};
    // With SHGFI_PIDL the list pointer goes where a path would, hence the cast.
    if (!::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(full.get()), 0, &info, sizeof(info), SHGFI_PIDL | SHGFI_ATTRIBUTES))
        return 0;
    return info.dwAttributes;
}

ui::ComPtr<IShellFolder> DesktopFolder() {
    ui::ComPtr<IShellFolder> desktop;
    ::SHGetDesktopFolder(desktop.put());
    return desktop;
}

UniqueItemIdList DesktopItemID() {
    LPITEMIDLIST list = nullptr;
    ::SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &list);
    return UniqueItemIdList(list);
}

}  // namespace viewer
