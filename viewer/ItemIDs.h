#pragma once
// Item id lists of the shell namespace: runs of item ids, each led by its 16-bit size,
// ended by two zero bytes; measured, copied, joined and compared byte by byte. Every list
// comes from and goes back to the shell allocator; a list the program holds is owned by a
// ui::UniqueItemIdList.
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "ui/Handles.h"

namespace viewer {

using ui::UniqueItemIdList;

// The item id after the first one; the same pointer on the terminator.
LPCITEMIDLIST GetNextItemID(LPCITEMIDLIST list);
// Bytes of the list, terminator included; 0 for a null list.
int GetItemIDsSize(LPCITEMIDLIST list);
// `size` zero bytes from the shell allocator; null when it has none.
UniqueItemIdList AllocItemIDs(int size);
// A copy of the list; null for a null list.
UniqueItemIdList CopyItemIDs(LPCITEMIDLIST list);
// The ids of `first` (a null one counts as empty), then all of `second`.
UniqueItemIdList ConcatItemIDs(LPCITEMIDLIST first, LPCITEMIDLIST second);

// The display name the folder gives the item (SHGDN_* flags); empty when it gives none.
std::wstring GetItemIDName(IShellFolder* folder, LPCITEMIDLIST list, DWORD flags);
// The item's index in the system image list; flags hold SHGFI_PIDL | SHGFI_SYSICONINDEX.
int GetItemIDIcon(LPCITEMIDLIST absolute, UINT flags);

// What a node of the folder tree names: the folder that holds the item and the item.
class TItemIDs {
public:
    // Copies both lists; the caller keeps its own. A null parent names the desktop's node.
    TItemIDs(LPCITEMIDLIST parent, LPCITEMIDLIST item);
    virtual ~TItemIDs() = default;

    UniqueItemIdList ParentID;  // absolute list of the folder; null for the desktop
    UniqueItemIdList ItemID;    // relative to ParentID; for the desktop its own (empty) list

    UniqueItemIdList GetFullItemID() const;
    // The item's SFGAO_* attributes; 0 when the shell cannot say.
    DWORD GetItemAttributes() const;
};

// The desktop's folder and its absolute list (the empty list).
ui::ComPtr<IShellFolder> DesktopFolder();
UniqueItemIdList DesktopItemID();

}  // namespace viewer
