#pragma once
// What a leak test compares before and after: the process's GDI objects, its USER objects
// and the bytes its heaps hold.
#include <windows.h>

#include <cstddef>

namespace testsupport {

struct ResourceCounts {
    long gdiObjects;   // GDI objects of this process
    long userObjects;  // windows, icons, cursors and menus of this process
    size_t heapBytes;  // bytes allocated in all of the process's heaps
};

// GetGuiResources where it works. Under Wine it answers 0, so there the GDI objects are
// counted as the room left in the process's handle table (brushes are made until no more
// can be, then deleted), and the USER objects by looking up every entry of the process's
// USER handle table (Wine takes a handle without its generation bits as any generation).
ResourceCounts CountResources();

}  // namespace testsupport
