/*
 * Counts this process's GDI objects, USER objects and busy heap bytes so two readings can be
 * compared. Each count takes GetGuiResources when it answers with a non-zero number and otherwise
 * probes by itself; the GDI fallback is only comparable with another reading of the same kind, not
 * a true total.
 */
#include "support/ResourceCounts.h"

#include <vector>

namespace testsupport {

namespace {

constexpr long kGdiProbeLimit = 1 << 17;  // above any table; the probe stops at the first failure
constexpr long kUserTableEntries = 0x8000;

long GdiObjectsInUse() {
    if (DWORD count = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS)) return static_cast<long>(count);
    std::vector<HBRUSH> probes;
    // Creates brushes until creation fails or the limit is reached, then frees them all; if 1000
    // are made, 131072 - 1000 = 130072 is reported, and one more object held elsewhere makes the
    // next reading one higher.
    while (static_cast<long>(probes.size()) < kGdiProbeLimit) {
        HBRUSH brush = ::CreateSolidBrush(RGB(1, 2, 3));
        if (!brush) break;
        probes.push_back(brush);
    }
    for (HBRUSH brush : probes) ::DeleteObject(brush);
    // Fewer free entries means more in use; the table's size drops out of a comparison.
    return kGdiProbeLimit - static_cast<long>(probes.size());
}

bool IsUserObjectOfThisProcess(HANDLE handle) {
    ICONINFO info{};
    if (::GetIconInfo(static_cast<HICON>(handle), &info)) {
        // GetIconInfo hands back bitmaps the caller owns, so they are deleted to keep the probe
        // from adding GDI objects.
        if (info.hbmColor) ::DeleteObject(info.hbmColor);
        if (info.hbmMask) ::DeleteObject(info.hbmMask);
        return true;
    }
    // Icons and menus count without an ownership check; only windows are matched to this process.
    if (::IsMenu(static_cast<HMENU>(handle))) return true;
    DWORD pid = 0;
    return ::IsWindow(static_cast<HWND>(handle)) && ::GetWindowThreadProcessId(static_cast<HWND>(handle), &pid) &&
           pid == ::GetCurrentProcessId();
}

long UserObjectsInUse() {
    if (DWORD count = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS)) return static_cast<long>(count);
    long count = 0;
    // Each candidate handle value is tried once; the total is how many name a live object.
    for (long index = 0; index < kUserTableEntries; ++index) {
        count += IsUserObjectOfThisProcess(reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x20 + 2 * index)));
    }
    return count;
}

size_t HeapBytesInUse() {
    DWORD count = ::GetProcessHeaps(0, nullptr);
    // Eight spare slots cover heaps made between the two calls; the second call returns the true
    // count, which may exceed the buffer, hence the bound in the loop.
    std::vector<HANDLE> heaps(count + 8);
    count = ::GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    size_t bytes = 0;
    for (DWORD i = 0; i < count && i < heaps.size(); ++i) {
        // A heap that cannot be locked is skipped and its bytes are left out.
        if (!::HeapLock(heaps[i])) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (::HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) bytes += entry.cbData;
        }
        ::HeapUnlock(heaps[i]);
    }
    return bytes;
}

}  // namespace

// Braced initialisation runs left to right, so the brush probe's vector is freed before the heap
// walk.
ResourceCounts CountResources() { return {GdiObjectsInUse(), UserObjectsInUse(), HeapBytesInUse()}; }

}  // namespace testsupport
