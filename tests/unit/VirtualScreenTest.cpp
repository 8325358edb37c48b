// The arithmetic of a desktop of several monitors, with a made-up monitor list that has
// monitors left of and above the primary one (negative coordinates) and of other sizes.
#include <gtest/gtest.h>


#include "capture/ScreenGrab.h"
#include "capture/VirtualScreen.h"
#include "support/RectTesting.h"
#include "ui/Bitmap.h"
#include "ui/Exception.h"

using capture::Monitor;


namespace {

// Primary 2560 x 1440 with a task bar at its bottom; 1920 x 1080 on its left, lower down,
// with a task bar of its own; 1920 x 1080 above the primary, flush with its left edge.
const Monitor kPrimary{{0, 0, 2560, 1440}, {0, 0, 2560, 1400}};
const Monitor kLeft{{-1920, 360, 0, 1440}, {-1920, 360, 0, 1400}};
const Monitor kAbove{{0, -1080, 1920, 0}, {0, -1080, 1920, 0}};
const std::vector<Monitor> kDesk{kPrimary, kLeft, kAbove};

}  // namespace

TEST(VirtualScreen, HoldsEveryMonitor) { EXPECT_EQ(capture::VirtualScreen(kDesk), (RECT{-1920, -1080, 2560, 1440})); }

TEST(VirtualScreen, UncoveredPartsAreWhatNoMonitorShows) {
    struct Case {
        RECT area;
        std::vector<RECT> parts;
    } cases[] = {
        {{-1920, -1080, 2560, 1440}, {{-1920, -1080, 0, 0}, {1920, -1080, 2560, 0}, {-1920, 0, 0, 360}}},
        {{-100, -100, 100, 100}, {{-100, -100, 0, 0}, {-100, 0, 0, 100}}},
        {{10, 10, 500, 500}, {}},                        // on the primary alone
        {{-500, 300, 500, 700}, {{-500, 300, 0, 360}}},  // across the left monitor's top edge
        {{3000, 0, 3100, 50}, {{3000, 0, 3100, 50}}},    // beside every monitor
    };
    for (const Case& c : cases) {
        EXPECT_EQ(capture::UncoveredParts(c.area, kDesk), c.parts) << c.area;
    }
}

TEST(VirtualScreen, BlackenUncoveredPaintsAtTheAreasOrigin) {
    const RECT area{-100, -100, 100, 100};
    ui::TBitmap image(200, 200);
    for (int i = 0; i < 200 * 200; ++i) image.Pixels()[i] = 0xFFFFFF;
    {
        ui::UniqueDC dc(::CreateCompatibleDC(nullptr));
        ui::SelectObjectScope select(dc.get(), image.Handle());
        capture::BlackenUncovered(dc.get(), area, kDesk);
        ::GdiFlush();
    }
    long long black = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            bool shown = x >= 100;  // screen x >= 0: the primary below, the monitor above
            EXPECT_EQ(image.Pixel(x, y), shown ? 0xFFFFFFu : 0u) << x << ", " << y;
            if (image.Pixel(x, y) == 0) ++black;
            if (::testing::Test::HasFailure()) return;
        }
    }
    EXPECT_EQ(black, 100 * 200);
}

// A window capture starts from the window's visible frame, or from its whole rectangle where
// the window manager does not say (then a maximised window's border reaches past its monitor).
TEST(VirtualScreen, AWindowCaptureTakesWhatItsMonitorsShowOfIt) {
    struct Case {
        const char* name;
        RECT frame;
        bool maximised;
        RECT taken;
    } cases[] = {
        {"on the left monitor", {-1000, 500, -200, 900}, false, {-1000, 500, -200, 900}},
        {"across the left and the primary", {-300, 400, 300, 800}, false, {-300, 400, 300, 800}},
        {"across the primary and the one above", {100, -200, 700, 300}, false, {100, -200, 700, 300}},
        {"over the primary's task bar", {100, 1300, 500, 1500}, false, {100, 1300, 500, 1400}},
        {"over the left monitor's task bar", {-1000, 1300, -500, 1440}, false, {-1000, 1300, -500, 1400}},
        {"across both task bars", {-300, 1300, 300, 1430}, false, {-300, 1300, 300, 1400}},
        // Its visible frame ends where the primary begins: it touches no other monitor.
        {"on the left monitor against the primary", {-1500, 400, 0, 900}, false, {-1500, 400, 0, 900}},
        {"maximised on the left monitor, its visible frame", {-1920, 360, 0, 1400}, true, {-1920, 360, 0, 1400}},
        {"maximised on the left monitor, its border past it", {-1928, 352, 8, 1408}, true, {-1920, 360, 0, 1400}},
        {"maximised on the primary, its border on both others", {-8, -8, 2568, 1408}, true, {0, 0, 2560, 1400}},
        {"maximised on the monitor above", {-8, -1088, 1928, 8}, true, {0, -1080, 1920, 0}},
        {"on no monitor", {3000, 0, 3100, 100}, false, {0, 0, 0, 0}},
        {"maximised on no monitor", {3000, 0, 3100, 100}, true, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        RECT taken = capture::WindowCaptureArea(c.frame, c.maximised, kDesk);
        if (capture::IsEmptyRect(c.taken)) {
            EXPECT_TRUE(capture::IsEmptyRect(taken)) << c.name;
        } else {
            EXPECT_EQ(taken, c.taken) << c.name;
        }
    }
}

TEST(VirtualScreen, TheParkedWindowLiesOnNoMonitor) {
    const RECT window{-1500, 400, -700, 971};
    POINT place = capture::ParkingPlace(window, kDesk);
    EXPECT_EQ(place.x, 2561);
    EXPECT_EQ(place.y, 400);
    RECT parked = window;
    ::OffsetRect(&parked, place.x - window.left, 0);
    EXPECT_FALSE(capture::OnSomeMonitor(parked, kDesk));
    EXPECT_TRUE(capture::OnSomeMonitor(window, kDesk));
}

TEST(VirtualScreen, AWindowOnNoMonitorGoesOntoTheNearestWorkArea) {
    struct Case {
        const char* name;
        RECT window, placed;
    } cases[] = {
        {"right of the primary", {3000, 100, 3800, 600}, {1760, 100, 2560, 600}},
        {"far up left: the left monitor is nearer", {-3000, -2000, -2200, -1500}, {-1920, 360, -1120, 860}},
        {"above the left monitor: the one above is nearer", {-900, -600, -100, -100}, {0, -600, 800, -100}},
        {"below the primary's task bar, taller", {500, 1500, 1300, 3000}, {500, 0, 1300, 1400}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(capture::OnSomeMonitor(c.window, kDesk)) << c.name;
        RECT placed = capture::FitInto(c.window, capture::NearestMonitor(c.window, kDesk).work);
        EXPECT_EQ(placed, c.placed) << c.name;
    }
}

TEST(VirtualScreen, AFrozenScreenTooLargeForMemoryGivesAClearMessage) {
    // Far beyond what a picture may take: 200,000 x 100,000 pixels.
    const RECT huge{-100000, 0, 100000, 100000};
    try {
        capture::FreezeScreen(huge, std::vector<Monitor>{Monitor{huge, huge}});
        FAIL() << "no error";
    } catch (const ui::Exception& e) {
        EXPECT_NE(e.Message().find(L"200000 x 100000"), std::wstring::npos);
        EXPECT_NE(e.Message().find(L"取り込みを中止しました"), std::wstring::npos);
    }
}
