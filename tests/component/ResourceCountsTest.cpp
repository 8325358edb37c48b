// The leak tests' counters see what is made and freed.
#include <gtest/gtest.h>

#include <vector>

#include "support/ResourceCounts.h"

// Handles are created and freed between three counts, so the counters must see both the rise and
// the fall back.
TEST(ResourceCounts, SeeGdiAndUserObjectsAndHeapBytesComeAndGo) {
    auto before = testsupport::CountResources();
    std::vector<HPEN> pens;
    for (int i = 0; i < 10; ++i) pens.push_back(::CreatePen(PS_SOLID, 1, RGB(i, 0, 0)));
    std::vector<HMENU> menus;
    for (int i = 0; i < 5; ++i) menus.push_back(::CreateMenu());
    void* block = ::HeapAlloc(::GetProcessHeap(), 0, 100000);

    auto during = testsupport::CountResources();
    EXPECT_EQ(during.gdiObjects - before.gdiObjects, 10);
    EXPECT_EQ(during.userObjects - before.userObjects, 5);
    // Only a lower bound for the heap, since other allocations between the two counts can add to
    // it.
    EXPECT_GE(during.heapBytes - before.heapBytes, 100000u);

    ::HeapFree(::GetProcessHeap(), 0, block);
    for (HMENU menu : menus) ::DestroyMenu(menu);
    for (HPEN pen : pens) ::DeleteObject(pen);
    auto after = testsupport::CountResources();
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.userObjects, before.userObjects);
    // The 100000 freed bytes must show, leaving 10000 bytes of slack for other heap changes.
    EXPECT_LT(after.heapBytes, during.heapBytes - 90000);
}
