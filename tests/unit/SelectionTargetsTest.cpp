// What a click and the keys of the rectangle selection choose, on a made-up desktop: two
// monitors of different heights (a gap above and below the smaller one) and two windows,
// the upper one holding a button with a child of its own.
#include <gtest/gtest.h>


#include "capture/LastRegion.h"
#include "capture/Loupe.h"
#include "capture/SelectionKeys.h"
#include "capture/WindowLayout.h"
#include "support/RectTesting.h"

using capture::Monitor;
using capture::TWindowNode;


namespace {

const Monitor kLarge{{0, 0, 1000, 800}, {0, 0, 1000, 760}};
const Monitor kSmall{{1000, 200, 1600, 700}, {1000, 200, 1600, 700}};

constexpr RECT kUpper{100, 100, 500, 400};
constexpr RECT kButton{150, 150, 250, 200};
constexpr RECT kInButton{160, 160, 170, 170};
constexpr RECT kPanel{300, 300, 500, 400};
// The lower window reaches past both monitors' bottoms and across onto the small one.
constexpr RECT kLower{400, 300, 1200, 900};
constexpr RECT kLowerList{900, 500, 1100, 600};

capture::TWindowLayout Desk() {
    TWindowNode upper{kUpper, {{kButton, {{kInButton, {}}}}, {kPanel, {}}}};
    TWindowNode lower{kLower, {{kLowerList, {}}}};
    return capture::TWindowLayout({upper, lower}, {kLarge, kSmall});
}

}  // namespace

TEST(ClickTarget, TakesTheDeepestWindowOrWithCtrlTheTopLevelOne) {
    struct Case {
        POINT at;
        bool wholeWindow;
        RECT expected;
    };
    const Case cases[] = {
        {{200, 175}, false, kButton},
        {{165, 165}, false, kInButton},
        {{165, 165}, true, kUpper},
        {{120, 120}, false, kUpper},  // on the window, no child there
        {{450, 350}, false, kPanel},  // the upper window's child, over the lower window
        {{450, 350}, true, kUpper},
        // What the monitors show of the lower window: not below the large one's bottom, not
        // beyond the small one's.
        {{700, 500}, false, {400, 300, 1200, 800}},
        {{1050, 550}, false, kLowerList},
        {{1050, 550}, true, {400, 300, 1200, 800}},
        // Right and bottom edges belong to what lies beyond.
        {{500, 150}, false, kLarge.bounds},
        {{249, 199}, false, kButton},
        {{250, 200}, false, kUpper},
        // The bare desktop gives its monitor; a point that no monitor shows gives nothing.
        {{50, 50}, false, kLarge.bounds},
        {{1300, 300}, true, kSmall.bounds},
        {{1300, 100}, false, {}},
        {{1300, 750}, false, {}},
    };
    const capture::TWindowLayout desk = Desk();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at.x << ", " << c.at.y << (c.wholeWindow ? " with Ctrl" : ""));
        EXPECT_EQ(desk.TargetAt(c.at, c.wholeWindow), c.expected);
    }
}

TEST(ClickTarget, NoWindowsAndNoMonitorsGiveTheMonitorOrNothing) {
    EXPECT_EQ(capture::TWindowLayout({}, {kLarge}).TargetAt({10, 10}, false), kLarge.bounds);
    EXPECT_EQ(capture::TWindowLayout().TargetAt({10, 10}, false), (RECT{}));
}

TEST(SelectionKeys, ArrowsMoveByOneOrTenInsideTheAreaEnterOrSpaceMarkLRecalls) {
    using capture::TSelectionKeyAction;
    constexpr RECT kArea{-1920, 0, 1920, 1080};
    struct Case {
        WORD key;
        bool shift;
        POINT from;
        TSelectionKeyAction action;
        POINT to;
    };
    const Case cases[] = {
        {VK_LEFT, false, {100, 100}, TSelectionKeyAction::MoveCursor, {99, 100}},
        {VK_RIGHT, false, {100, 100}, TSelectionKeyAction::MoveCursor, {101, 100}},
        {VK_UP, true, {100, 100}, TSelectionKeyAction::MoveCursor, {100, 90}},
        {VK_DOWN, true, {100, 100}, TSelectionKeyAction::MoveCursor, {100, 110}},
        // Held to the area's pixels, left of zero too.
        {VK_LEFT, true, {-1915, 5}, TSelectionKeyAction::MoveCursor, {-1920, 5}},
        {VK_UP, true, {-1915, 5}, TSelectionKeyAction::MoveCursor, {-1915, 0}},
        {VK_RIGHT, true, {1915, 1075}, TSelectionKeyAction::MoveCursor, {1919, 1075}},
        {VK_DOWN, false, {1915, 1079}, TSelectionKeyAction::MoveCursor, {1915, 1079}},
        {VK_RETURN, false, {7, 8}, TSelectionKeyAction::MarkCorner, {7, 8}},
        {VK_SPACE, true, {7, 8}, TSelectionKeyAction::MarkCorner, {7, 8}},
        {'L', false, {7, 8}, TSelectionKeyAction::RecallLastRegion, {7, 8}},
        {'A', false, {7, 8}, TSelectionKeyAction::None, {}},
        {VK_TAB, false, {7, 8}, TSelectionKeyAction::None, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << (c.shift ? " with Shift" : ""));
        const capture::TSelectionKey k = capture::SelectionKey(c.key, c.shift, c.from, kArea);
        EXPECT_EQ(k.action, c.action);
        if (c.action != TSelectionKeyAction::None) {
            EXPECT_EQ(k.cursor.x, c.to.x);
            EXPECT_EQ(k.cursor.y, c.to.y);
        }
    }
}

TEST(Loupe, GoesBelowRightOfTheCursorOrOnTheOtherSideNearAnEdgeAndNeverCoversIt) {
    for (int dpi : {96, 144}) {
        const capture::TLoupe loupe(dpi);
        const SIZE size = loupe.Size();
        struct Case {
            POINT at;
            RECT monitor;
            bool right, below;
        };
        const Case cases[] = {
            {{100, 100}, kLarge.bounds, true, true},
            {{995, 100}, kLarge.bounds, false, true},
            {{100, 795}, kLarge.bounds, true, false},
            {{999, 799}, kLarge.bounds, false, false},
            {{-1900, -1070}, {-1920, -1080, 0, 0}, true, true},
            {{-5, -5}, {-1920, -1080, 0, 0}, false, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << dpi << " dpi, at " << c.at.x << ", " << c.at.y);
            const RECT place = loupe.PlaceFor(c.at, c.monitor);
            EXPECT_EQ(place.right - place.left, size.cx);
            EXPECT_EQ(place.bottom - place.top, size.cy);
            EXPECT_EQ(place.left > c.at.x, c.right);
            EXPECT_EQ(place.top > c.at.y, c.below);
            EXPECT_FALSE(::PtInRect(&place, c.at));
            RECT inside{};
            EXPECT_TRUE(::IntersectRect(&inside, &place, &c.monitor) && ::EqualRect(&inside, &place));
        }
        EXPECT_EQ(loupe.PixelsIn({0, 0, size.cx, size.cy}).right, capture::TLoupe::kSpan * loupe.Zoom() + 1);
    }
}

TEST(Loupe, Texts) {
    EXPECT_EQ(capture::TLoupe::PositionText({-1920, 35}), L"-1920, 35");
    EXPECT_EQ(capture::TLoupe::SizeText({200, 1}), L"200 x 1");
    EXPECT_EQ(capture::TLoupe::ColourText(0xFF0A64FFu), L"#0A64FF");
}

TEST(LastRegion, IsKeptPerLayoutAndReadBackCutToTheMonitors) {
    const std::vector<Monitor> desk{kSmall, kLarge};
    EXPECT_EQ(capture::LayoutKey(desk), L"0,0,1000,800|1000,200,1600,700");
    EXPECT_EQ(capture::LayoutKey({kLarge, kSmall}), capture::LayoutKey(desk));
    ui::TIniText ini;
    capture::WriteLastRegion(ini, desk, {900, 100, 1500, 750});
    // Cut to the virtual screen; another layout has none.
    EXPECT_EQ(capture::ReadLastRegion(ini, desk), (RECT{900, 100, 1500, 750}));
    EXPECT_FALSE(capture::ReadLastRegion(ini, {kLarge}));
    capture::WriteLastRegion(ini, {kLarge}, {-50, -50, 10, 10});
    EXPECT_EQ(capture::ReadLastRegion(ini, {kLarge}), (RECT{0, 0, 10, 10}));
    // Where no monitor shows any of it: nothing.
    capture::WriteLastRegion(ini, desk, {1100, 0, 1200, 150});
    EXPECT_FALSE(capture::ReadLastRegion(ini, desk));
}

TEST(LastRegion, DamagedValuesReadAsNone) {
    for (const wchar_t* text : {L"", L"1,2,3", L"1,2,3,4,5", L"a,b,c,d", L"1,2,3,4x", L"5,5,1,1", L"5,5,5,9",
                                L"1,2,3,99999999999999999999"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        EXPECT_FALSE(capture::ParseRegion(text));
    }
    EXPECT_EQ(capture::ParseRegion(L"-10,-20,30,40"), (RECT{-10, -20, 30, 40}));
}
