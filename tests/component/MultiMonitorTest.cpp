// Captures on a desktop of two monitors (tests/scripts/on_two_monitors.sh gives one under
// Wine: 1280 x 1024 and 1024 x 768 to its right, or with the second monitor on the left).
// With one monitor the TwoMonitors tests are skipped; maximised windows and the main
// window's place are tested on any desktop.
#include <algorithm>

#include "about/AboutBox.h"
#include "capture/VirtualScreen.h"
#include "component/CaptureFixture.h"
#include "support/TestSupport.h"

using namespace capturetest;

namespace {

// The second monitor: the first one that is not the primary.
RECT SecondMonitor() {
    for (const capture::Monitor& m : capture::Monitors()) {
        if (m.bounds.left != 0 || m.bounds.top != 0) return m.bounds;
    }
    return {};
}

// Xephyr keeps the pointer on one of its screens while a button is held, so a drag from one
// monitor to the other reaches the selection image as the messages the system sends it.
std::vector<std::function<void()>> PostedDrag(POINT from, POINT to) {
    auto post = [](UINT message, WPARAM keys, POINT at) {
        HWND image = ::GetWindow(::FindWindowW(L"TVantorelCapture", nullptr), GW_CHILD);
        ::ScreenToClient(image, &at);
        ::PostMessageW(image, message, keys, MAKELPARAM(at.x, at.y));
    };
    POINT middle{(from.x + to.x) / 2 + 13, (from.y + to.y) / 2 - 7};
    std::vector<std::function<void()>> steps{
        [=] { post(WM_LBUTTONDOWN, MK_LBUTTON, from); },
        [=] { post(WM_MOUSEMOVE, MK_LBUTTON, middle); },
        [=] { post(WM_MOUSEMOVE, MK_LBUTTON, to); },
        [=] { post(WM_LBUTTONUP, 0, to); },
    };
    for (int i = 0; i < 40; ++i) steps.push_back([] {});
    steps.push_back(CancelLeftoverSelection);
    return steps;
}

bool OnNoMonitor(const RECT& r) { return ::MonitorFromRect(&r, MONITOR_DEFAULTTONULL) == nullptr; }

}  // namespace

class TwoMonitors : public CaptureFixture {
protected:
    void SetUp() override {
        CaptureFixture::SetUp();
        second = SecondMonitor();
        if (capture::IsEmptyRect(second)) GTEST_SKIP() << "one monitor: run under tests/scripts/on_two_monitors.sh";
        // A window wholly on the second monitor, and one across the boundary with the primary
        // (on the second monitor's side of the main window), whichever side the second is on.
        inside = {second.left + 200, second.top + 100, second.left + 600, second.top + 400};
        across = second.left >= 0 ? RECT{second.left - 100, second.top + 450, second.left + 450, second.top + 650}
                                  : RECT{second.right - 450, second.top + 450, second.right + 100, second.top + 650};
    }
    RECT second{}, inside{}, across{};
};

TEST_F(TwoMonitors, RectanglesOnTheSecondMonitorAndAcrossTheBoundary) {
    struct Case {
        const char* name;
        POINT from, to;
        RECT window;  // the pattern window the rectangle shows
        bool posted;  // from one monitor to the other: see PostedDrag
    };
    // Across the bottom of the second monitor into the first, when the first is taller: the
    // corner below the second monitor is shown by no monitor.
    const RECT low{second.left - 150, second.bottom - 150, second.left + 200, second.bottom};
    const Case cases[] = {
        {"inside the second monitor",
         {inside.left + 50, inside.top + 50},
         {inside.left + 250, inside.top + 200},
         inside,
         false},
        {"across the boundary, dragged leftwards",
         {across.left + 500, across.top + 150},
         {across.left + 50, across.top + 50},
         across,
         true},
        {"across the boundary, down past the second monitor",
         {second.left + 100, second.bottom - 100},
         {second.left - 100, second.bottom + 60},
         low,
         true},
    };
    const RECT desk = VirtualScreenRect();
    const RECT belowSecond{second.left, second.bottom, desk.right, desk.bottom};
    TVantorelForm& f = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::PutTextOnClipboard(kBeforeText);
        PatternWindows windows({{c.window, 6, L"Pattern"}});
        ASSERT_TRUE(WaitUntilShown(windows[0], 6));
        TimedSteps steps(c.posted ? PostedDrag(c.from, c.to) : RectangleDrag(c.from, c.to, {}, ReleaseButton()));
        f.CMCaptureRectangleClick();

        RECT chosen{std::min(c.from.x, c.to.x), std::min(c.from.y, c.to.y), std::max(c.from.x, c.to.x),
                    std::max(c.from.y, c.to.y)};
        ui::TBitmap image = ClipboardImage();
        ASSERT_EQ(image.Width(), chosen.right - chosen.left);
        ASSERT_EQ(image.Height(), chosen.bottom - chosen.top);
        // The window's part of the image shows its pattern, on both monitors.
        RECT onWindow = capture::Intersection(chosen, c.window);
        RECT inImage = onWindow;
        ::OffsetRect(&inImage, -chosen.left, -chosen.top);
        EXPECT_EQ(
            PatternMismatches(Crop(image, inImage), 6, onWindow.left - c.window.left, onWindow.top - c.window.top), 0);
        // What no monitor shows is black.
        RECT dead = capture::Intersection(chosen, belowSecond);
        if (!capture::IsEmptyRect(dead)) {
            ::OffsetRect(&dead, -chosen.left, -chosen.top);
            ui::TBitmap band = Crop(image, dead);
            EXPECT_EQ(DifferentPixels(band, ui::TBitmap(band.Width(), band.Height())), 0);
        }
    }
}

TEST_F(TwoMonitors, AWindowIsPickedOnTheSecondMonitorWithTheMainWindowOnNone) {
    struct Case {
        const char* name;
        std::vector<POINT> path;
        bool pickedAcross;
    };
    const Case cases[] = {
        {"press and release on the second monitor", {{inside.left + 40, inside.top + 40}}, false},
        {"from the second monitor onto the window across the boundary",
         {{inside.left + 40, inside.top + 40}, {across.right - 100, across.top + 100}},
         true},
    };
    TVantorelForm& f = StartWith(true, true, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PatternWindows windows({{inside, 5, L"Inside"}, {across, 6, L"Across"}});
        ASSERT_TRUE(WaitUntilShown(windows[0], 5));
        ui::TBitmap before = GrabScreen(inside);
        f.CMCaptureSelectWindowClick();
        ASSERT_TRUE(f.FPickMode);
        EXPECT_TRUE(OnNoMonitor(f.PixelBounds()));
        EXPECT_GT(f.PixelBounds().left, VirtualScreenRect().right);

        MoveMouseTo(c.path.front().x, c.path.front().y);
        MouseButton(true);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return f.FPickDragging; }));
        // The pick frame is drawn on the second monitor, around the window there.
        EXPECT_GT(DifferentPixels(GrabScreen(inside), before), 0);
        for (POINT p : c.path) {
            MoveMouseTo(p.x, p.y);
            testsupport::PumpFor(50);
        }
        MouseButton(false);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !f.FPickMode; }));

        ui::TBitmap image = ClipboardImage();
        const RECT& picked = c.pickedAcross ? across : inside;
        ASSERT_EQ(image.Width(), picked.right - picked.left);
        ASSERT_EQ(image.Height(), picked.bottom - picked.top);
        EXPECT_EQ(PatternMismatches(image, c.pickedAcross ? 6 : 5, 0, 0), 0);
        EXPECT_EQ(f.FWindowName, c.pickedAcross ? L"Across" : L"Inside");
        EXPECT_FALSE(OnNoMonitor(f.PixelBounds()));
    }
}

TEST_F(TwoMonitors, ActiveAndDelayedCapturesTakeWholeWindowsOnTheSecondMonitorAndAcross) {
    struct Case {
        const char* name;
        bool across, delayed;
    };
    const Case cases[] = {
        {"active, on the second monitor", false, false},
        {"active, across the boundary", true, false},
        {"delayed, on the second monitor", false, true},
        {"delayed, across the boundary", true, true},
    };
    TVantorelForm& f = Start();
    f.CSpinEditDelay.SetValue(500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT& r = c.across ? across : inside;
        PatternWindows windows({{r, 8, L"Target"}});
        ASSERT_TRUE(BringToFront(windows[0]));
        if (c.delayed) {
            f.CMCaptureDelayActiveWindowClick();
        } else {
            f.CMCaptureActiveWindowClick();
        }
        ui::TBitmap image = ClipboardImage();
        ASSERT_EQ(image.Width(), r.right - r.left);
        ASSERT_EQ(image.Height(), r.bottom - r.top);
        EXPECT_EQ(PatternMismatches(image, 8, 0, 0), 0);
        EXPECT_EQ(f.FWindowName, L"Target");
    }
}

using WindowFrames = CaptureFixture;

// A maximised window's border reaches past its monitor, into the next one or into what no
// monitor shows; its capture is that monitor's work area, no more.
TEST_F(WindowFrames, AMaximisedWindowGivesExactlyItsMonitorsWorkArea) {
    TVantorelForm& f = Start();
    for (const capture::Monitor& m : capture::Monitors()) {
        SCOPED_TRACE(testing::Message() << "monitor at " << m.bounds.left << "," << m.bounds.top);
        const RECT start{m.work.left + 100, m.work.top + 100, m.work.left + 500, m.work.top + 400};
        WindowPlan plan{start, 7, L"Maximised"};
        plan.framed = true;
        PatternWindows windows({plan});
        ::ShowWindow(windows[0], SW_MAXIMIZE);
        ASSERT_TRUE(BringToFront(windows[0]));
        RECT outer{};
        ::GetWindowRect(windows[0], &outer);
        ASSERT_TRUE(::IsZoomed(windows[0]));
        f.CMCaptureActiveWindowClick();
        ui::TBitmap image = ClipboardImage();
        EXPECT_EQ(image.Width(), m.work.right - m.work.left) << "window " << outer.left << "," << outer.right;
        EXPECT_EQ(image.Height(), m.work.bottom - m.work.top) << "window " << outer.top << "," << outer.bottom;
        EXPECT_EQ(f.FWindowName, L"Maximised");
    }
}

using MainWindowPlace = CaptureFixture;

// A monitor unplugged leaves the window on none; a change of the display or of a work area
// brings it onto the nearest monitor's work area. A window on a monitor stays where it is.
TEST_F(MainWindowPlace, ADisplayChangeBringsTheWindowBackOntoAMonitor) {
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        bool offScreen, moves;
    };
    const Case cases[] = {
        {"display change, on no monitor", WM_DISPLAYCHANGE, 32, true, true},
        {"work area change, on no monitor", WM_SETTINGCHANGE, SPI_SETWORKAREA, true, true},
        {"other setting change", WM_SETTINGCHANGE, SPI_SETDESKWALLPAPER, true, false},
        {"display change, on a monitor", WM_DISPLAYCHANGE, 32, false, false},
    };
    TVantorelForm& f = Start();
    const RECT desk = VirtualScreenRect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT start = c.offScreen ? RECT{desk.right + 300, 200, desk.right + 1090, 771} : RECT{120, 80, 910, 651};
        f.SetPixelBounds(start);
        ::SendMessageW(f.Handle(), c.message, c.wParam, 0);
        RECT now = f.PixelBounds();
        if (!c.moves) {
            EXPECT_TRUE(::EqualRect(&now, &start));
            continue;
        }
        EXPECT_FALSE(OnNoMonitor(now));
        MONITORINFO info{sizeof(info)};
        ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromRect(&now, MONITOR_DEFAULTTONULL), &info));
        RECT inside{};
        ::IntersectRect(&inside, &now, &info.rcWork);
        EXPECT_TRUE(::EqualRect(&inside, &now)) << now.left << "," << now.top;
        // Moved, not shrunk: it fits.
        EXPECT_EQ(now.right - now.left, 790);
        EXPECT_EQ(now.bottom - now.top, 571);
    }
}

namespace {

// A point on the window's caption, away from its buttons.
POINT CaptionPoint(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    for (LONG y = r.top + 2; y < r.top + 60; ++y) {
        POINT p{r.left + 150, y};
        if (::SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)) == HTCAPTION) return p;
    }
    return {r.left + 150, r.top + 10};
}

// Drags the window by its caption with real input; the system's move loop runs the steps.
void DragCaption(HWND window, int dx, int dy) {
    const POINT from = CaptionPoint(window);
    MoveMouseTo(from.x, from.y);
    std::vector<std::function<void()>> steps{[] { MouseButton(true); }};
    for (int i = 1; i <= 4; ++i) {
        steps.push_back([=] { MoveMouseTo(from.x + dx * i / 4, from.y + dy * i / 4); });
    }
    steps.push_back([] { MouseButton(false); });
    TimedSteps timed(steps);
    testsupport::PumpUntil([&] { return timed.Done(); }, 5000);
    testsupport::PumpFor(100);
}

}  // namespace

// The window's bounds follow every move, not only the changes of size: a pick puts it back
// where the user dragged it, and a move by the system off every monitor is seen on a change
// of the displays.
TEST_F(MainWindowPlace, TheWindowStaysWhereTheUserDraggedIt) {
    TVantorelForm& f = StartWith(false, false, false);
    ASSERT_TRUE(BringToFront(f.Handle()));
    const RECT start = f.PixelBounds();
    DragCaption(f.Handle(), 140, 90);
    RECT dragged{};
    ::GetWindowRect(f.Handle(), &dragged);
    ASSERT_EQ(dragged.left, start.left + 140);
    ASSERT_EQ(dragged.top, start.top + 90);
    EXPECT_TRUE(::EqualRect(&f.PixelBounds(), &dragged));

    f.CMCaptureSelectWindowClick();
    ASSERT_TRUE(f.FPickMode);
    f.CancelWindowPick();
    RECT afterPick{};
    ::GetWindowRect(f.Handle(), &afterPick);
    EXPECT_TRUE(::EqualRect(&afterPick, &dragged)) << afterPick.left << "," << afterPick.top;

    const RECT desk = VirtualScreenRect();
    ::SetWindowPos(f.Handle(), nullptr, desk.right + 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(f.Handle(), WM_DISPLAYCHANGE, 32, 0);
    RECT afterChange{};
    ::GetWindowRect(f.Handle(), &afterChange);
    EXPECT_FALSE(OnNoMonitor(afterChange)) << afterChange.left << "," << afterChange.top;
    EXPECT_TRUE(::EqualRect(&f.PixelBounds(), &afterChange));
}

TEST_F(MainWindowPlace, ADisplayChangeDuringAPickLeavesTheWindowParked) {
    TVantorelForm& f = Start();
    f.CMCaptureSelectWindowClick();
    ASSERT_TRUE(f.FPickMode);
    RECT parked = f.PixelBounds();
    ::SendMessageW(f.Handle(), WM_DISPLAYCHANGE, 32, 0);
    RECT now = f.PixelBounds();
    EXPECT_TRUE(::EqualRect(&now, &parked));
    f.CancelWindowPick();
    EXPECT_EQ(f.PixelBounds().left, 120);
}

TEST_F(TwoMonitors, DialogsOpenCentredOnTheMonitorUnderTheMouse) {
    const RECT first{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    POINT saved{};
    ::GetCursorPos(&saved);
    for (const RECT& monitor : {second, first}) {
        SCOPED_TRACE(monitor.left);
        ASSERT_TRUE(::SetCursorPos(monitor.left + 20, monitor.bottom - 20));
        MONITORINFO info{sizeof(info)};
        ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromRect(&monitor, MONITOR_DEFAULTTONULL), &info));
        const RECT& work = info.rcWork;
        TAboutBox box(nullptr);
        RECT r{};
        ::GetWindowRect(box.Handle(), &r);
        EXPECT_NEAR((r.left + r.right) / 2, (work.left + work.right) / 2, 1);
        EXPECT_NEAR((r.top + r.bottom) / 2, (work.top + work.bottom) / 2, 1);
    }
    ::SetCursorPos(saved.x, saved.y);
}
