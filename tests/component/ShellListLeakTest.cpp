// Folder changes and re-created windows give back every item id, window, GDI object and
// heap byte they take.
#include <functional>

#include "component/ShellListFixture.h"
#include "support/ResourceCounts.h"

using ShellListLeaks = ShellListFixture;

namespace {

struct Growth {
    long gdiObjects;
    long userObjects;
    long long heapBytes;
};

// Per round: less than one GDI or USER object in a hundred rounds, and 16 bytes of heap,
// well below one item id (some 30 bytes and more) or one shell object per round. Measured
// here, the rounds keep nothing at all.
void ExpectFlat(const Growth& growth, int rounds) {
    EXPECT_LE(growth.gdiObjects, rounds / 100);
    EXPECT_LE(growth.userObjects, rounds / 100);
    EXPECT_LE(growth.heapBytes, 16LL * rounds);
}

// What the steps keep, after a first round has filled the caches of the shell and the list.
Growth GrowthOver(int rounds, const std::function<void(int)>& step) {
    for (int i = 0; i < 20; ++i) step(i);
    const auto before = testsupport::CountResources();
    for (int i = 0; i < rounds; ++i) step(i);
    const auto after = testsupport::CountResources();
    return {after.gdiObjects - before.gdiObjects, after.userObjects - before.userObjects,
            static_cast<long long>(after.heapBytes) - static_cast<long long>(before.heapBytes)};
}

}  // namespace

TEST_F(ShellListLeaks, AThousandFolderChangesLeaveResourcesFlat) {
    const Names files = {L"a.bmp", L"b.jpg", L"c.txt", L"表.bmp", L"Sub\\"};
    Make({L"One\\", L"Two\\"});
    Make(dir / L"One\\", files);
    Make(dir / L"Two\\", files);
    const std::wstring folders[] = {dir / L"One", dir / L"Two"};
    ExpectFlat(GrowthOver(1000, [&](int i) { list.SetDirectoryName(folders[i % 2]); }), 1000);
    EXPECT_EQ(list.GetDirectoryName(), folders[1]);
    EXPECT_EQ(list.Count(), 5);
}

TEST_F(ShellListLeaks, RecreatedWindowsLeaveResourcesFlat) {
    Make({L"a.bmp", L"b.jpg", L"Sub\\"});
    ShowDir();
    ExpectFlat(GrowthOver(200, [&](int) { list.RecreateWnd(); }), 200);
    EXPECT_EQ(list.Count(), 3);
}

TEST_F(ShellListLeaks, ListsThatGoLeaveResourcesFlat) {
    Make({L"a.bmp", L"b.jpg", L"Sub\\"});
    ExpectFlat(GrowthOver(100,
                          [&](int) {
                              viewer::TSHListView other(&form, ui::TAlign::None);
                              other.SetDirectoryName(dir.Path());
                              EXPECT_EQ(other.Count(), 3);
                          }),
               100);
}
