/*
 * Checks picking a window by dragging. CMCaptureSelectWindowClick arms a pick: the form moves off
 * every monitor and takes the mouse capture. A press starts the drag, and the release captures the
 * window last under the cursor. The form then returns to where it stood. Arm records that place
 * and checks the armed state. Pick drives the mouse along a path while pumping messages, and
 * ExpectBackInPlace checks that every trace of the pick is gone. Other cases cover cancelling, an
 * MDI child, and that no pick frame reaches the capture or stays on screen.
 */
#include "component/CaptureFixture.h"
#include "support/TestSupport.h"

using namespace capturetest;

namespace {

constexpr RECT kWindowA{100, 700, 400, 950};
constexpr RECT kWindowB{500, 700, 800, 950};  // topmost before the pick
// The screen below the main window (120, 80)-(910, 651): what the picking draws on.
constexpr RECT kBelowMainWindow{0, 660, 1280, 1024};

// Button 0 is the left button; the "right button" case passes 1.
void PressAt(POINT p, int button = 0) {
    MoveMouseTo(p.x, p.y);
    MouseButton(true, button);
}

// Used after a pick to require that the picked window is not left topmost, even Beta, which starts
// topmost.
bool IsTopmost(HWND window) { return (::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

}  // namespace

class WindowPicking : public CaptureFixture {
protected:
    // Arms the pick and checks the armed state.
    void Arm(TVantorelForm& f) {
        // Saved before arming so that ExpectBackInPlace can compare against the place the form
        // had.
        savedLeft = f.PixelBounds().left;
        savedTop = f.PixelBounds().top;
        f.CMCaptureSelectWindowClick();
        ASSERT_TRUE(f.FPickMode);
        ASSERT_TRUE(f.FCaptureForm);
        // Parked beyond the right edge of the whole desktop, so that no monitor shows it.
        EXPECT_EQ(f.PixelBounds().left, VirtualScreenRect().right + 1);
        EXPECT_EQ(::MonitorFromRect(&f.PixelBounds(), MONITOR_DEFAULTTONULL), nullptr);
        // The form holds the mouse capture, so it sees moves and the release over other windows.
        EXPECT_EQ(::GetCapture(), f.Handle());
    }
    // Moves along the path with the button held (pressed at the first point), then releases.
    void Pick(TVantorelForm& f, const std::vector<POINT>& path, int button = 0) {
        PressAt(path.front(), button);
        // Waits until the press has registered as a drag before moving, so that each move counts
        // as part of it.
        ASSERT_TRUE(testsupport::PumpUntil([&] { return f.FPickDragging; }));
        for (POINT p : path) {
            MoveMouseTo(p.x, p.y);
            // Each step pumps for 50 ms so that the form handles one position before the next.
            testsupport::PumpFor(50);
        }
        MouseButton(false, button);
        // The pick ends on release; waiting for that keeps the checks that follow from running
        // before the capture.
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !f.FPickMode; }));
    }
    void ExpectBackInPlace(TVantorelForm& f) {
        EXPECT_FALSE(f.FCaptureForm);
        EXPECT_FALSE(f.FPickMode || f.FPickDragging);
        EXPECT_EQ(f.PixelBounds().left, savedLeft);
        EXPECT_EQ(f.PixelBounds().top, savedTop);
        EXPECT_NE(::GetCapture(), f.Handle());
    }
    int savedLeft = 0, savedTop = 0;
};

TEST_F(WindowPicking, ReleaseCapturesTheLastWindowUnderTheCursorAndRestoresTheScreen) {
    struct Case {
        const char* name;
        std::vector<POINT> path;
        size_t picked;
        int button;
    };
    const Case cases[] = {
        {"press and release", {{150, 800}}, 0, 0},
        {"across both windows", {{150, 800}, {200, 820}, {300, 900}, {600, 800}, {650, 850}}, 1, 0},
        {"right button", {{650, 850}, {150, 800}}, 0, 1},
    };
    const int seeds[] = {3, 5};
    // Recording with the box checked and no Viewer hides the main window, as checked at the end of
    // each case.
    TVantorelForm& f = StartWith(true, true, false);  // the main window stays hidden afterwards
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PatternWindows windows({{kWindowA, seeds[0], L"Alpha"}, {kWindowB, seeds[1], L"Beta", true}});
        // Grabbed before arming so that any drawing the pick leaves behind shows in the comparison
        // after it.
        ui::TBitmap before = GrabScreen(kBelowMainWindow);
        Arm(f);
        Pick(f, c.path, c.button);

        ui::TBitmap image = ClipboardImage();
        ASSERT_EQ(image.Width(), 300);
        // Both windows are 300 x 250, so the size holds whichever one is picked.
        ASSERT_EQ(image.Height(), 250);
        EXPECT_EQ(PatternMismatches(image, seeds[c.picked], 0, 0), 0);
        EXPECT_EQ(f.FWindowName, c.picked == 0 ? L"Alpha" : L"Beta");
        EXPECT_EQ(DifferentPixels(GrabScreen(kBelowMainWindow), before), 0);
        EXPECT_FALSE(IsTopmost(windows[c.picked]));
        ExpectBackInPlace(f);
        EXPECT_FALSE(MainWindowVisible());
    }
}

TEST_F(WindowPicking, EscEndsThePickWithoutACapture) {
    struct Case {
        const char* name;
        bool pressFirst;
    };
    const Case cases[] = {{"before the press", false}, {"during the drag", true}};
    // The box is cleared, so the main window must be shown after the cancel even though recording
    // is on.
    TVantorelForm& f = StartWith(true, false, false);
    PatternWindows windows({{kWindowA, 3, L"Alpha"}, {kWindowB, 5, L"Beta"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.FWindowName = L"previous";
        ui::TBitmap before = GrabScreen(kBelowMainWindow);
        Arm(f);
        if (c.pressFirst) {
            PressAt({150, 800});
            ASSERT_TRUE(testsupport::PumpUntil([&] { return f.FPickDragging; }));
            MoveMouseTo(600, 800);
            testsupport::PumpFor(100);
        }
        // Cancelled before the release, so the release that follows must not pick anything.
        f.CancelWindowPick();
        MouseButton(false);
        testsupport::PumpFor(100);

        EXPECT_TRUE(ClipboardUntouched());
        EXPECT_EQ(f.FWindowName, L"previous");
        EXPECT_EQ(DifferentPixels(GrabScreen(kBelowMainWindow), before), 0);
        ExpectBackInPlace(f);
        EXPECT_TRUE(MainWindowVisible());  // box cleared: shown, whatever recording says
    }
}

TEST_F(WindowPicking, AnMdiChildIsCapturedAsItself) {
    PatternWindows windows({{{100, 680, 700, 1000}, 8, L"Child", false, true}});
    TVantorelForm& f = StartWith(false, false, false);
    RECT child{};
    ::GetWindowRect(windows[0], &child);
    Arm(f);
    // Presses 60 pixels inside the child's top-left corner and releases there.
    Pick(f, {{child.left + 60, child.top + 60}});

    ui::TBitmap image = ClipboardImage();
    EXPECT_EQ(image.Width(), child.right - child.left);
    EXPECT_EQ(image.Height(), child.bottom - child.top);
    EXPECT_EQ(f.FWindowName, L"Child");
    // The caption follows the activation; the client area must be the child's own pixels.
    POINT client{0, 0};
    ::ClientToScreen(windows[0], &client);
    // The client rectangle moved into the image's frame: a client origin 8 right of and 31 below
    // the window's corner would crop from (8, 31).
    RECT inside{};
    ::GetClientRect(windows[0], &inside);
    ::OffsetRect(&inside, client.x - child.left, client.y - child.top);
    EXPECT_EQ(PatternMismatches(Crop(image, inside), 8, 0, 0), 0);
    EXPECT_TRUE(MainWindowVisible());
}

TEST_F(WindowPicking, APickedWindowIsCapturedAsItIsWithoutThePickFrame) {
    PatternWindows windows({{{200, 680, 620, 1000}, 6, L"Framed", false, false, true}});
    TVantorelForm& f = StartWith(false, true, false);  // shown and in front after the pick
    RECT r{};
    ::GetWindowRect(windows[0], &r);
    // How the window looks behind the main window, caption and all.
    ::SetForegroundWindow(f.Handle());
    testsupport::PumpFor(300);
    ui::TBitmap behind = GrabScreen(r);
    ASSERT_TRUE(BringToFront(windows[0]));
    // A direct capture gives the window's plain pixels; the picked capture must match them, so no
    // pick frame is drawn into it.
    f.CaptureWindow(windows[0]);
    ui::TBitmap plain = ClipboardImage();
    ASSERT_EQ(plain.Width(), r.right - r.left);

    Arm(f);
    Pick(f, {{r.left + 60, r.top + 80}, {r.left + 90, r.top + 120}});
    ui::TBitmap picked = ClipboardImage();
    EXPECT_EQ(f.FWindowName, L"Framed");
    EXPECT_EQ(DifferentPixels(picked, plain), 0);
    // And nothing of the frame stays on the screen.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return DifferentPixels(GrabScreen(r), behind) == 0; }, 2000))
        << DifferentPixels(GrabScreen(r), behind);
}
