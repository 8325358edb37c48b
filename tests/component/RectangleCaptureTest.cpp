#include "component/CaptureFixture.h"
#include "ui/Screen.h"

using namespace capturetest;

namespace {

constexpr RECT kPatternRect{200, 700, 600, 1000};
constexpr int kSeed = 7, kLaterSeed = 9;

}  // namespace

using RectangleCapture = CaptureFixture;

TEST_F(RectangleCapture, BothDragDirectionsCopyTheSameFrozenPixels) {
    struct Case {
        POINT from, to;
    };
    const Case cases[] = {{{250, 750}, {450, 900}}, {{450, 900}, {250, 750}}};
    TVantorelForm& f = Start();
    for (const Case& c : cases) {
        PatternWindows windows({{kPatternRect, kSeed, L"Pattern"}});
        // The live screen changes during the drag; the capture keeps the frozen image.
        TimedSteps steps(RectangleDrag(c.from, c.to, {[&] { windows.Repaint(0, kLaterSeed); }}, ReleaseButton()));
        f.CMCaptureRectangleClick();
        EXPECT_TRUE(steps.Done() || !f.FCaptureForm);

        ui::TBitmap image = ClipboardImage();
        ASSERT_EQ(image.Width(), 200);
        ASSERT_EQ(image.Height(), 150);
        // Columns 50..249 and rows 50..199 of the pattern: the larger edge is left out, and
        // not one pixel of the rubber band is in the image.
        EXPECT_EQ(PatternMismatches(image, kSeed, 50, 50), 0);
        ASSERT_TRUE(WaitUntilShown(windows[0], kLaterSeed));
        EXPECT_FALSE(f.FCaptureForm);
    }
}

TEST_F(RectangleCapture, EscAndEmptySelectionsLeaveTheClipboardAsItWas) {
    struct Case {
        const char* name;
        POINT to;
        std::vector<std::function<void()>> end;
    };
    const Case cases[] = {
        {"Esc mid-drag", {450, 900}, {[] { PressKey(VK_ESCAPE); }, [] { MouseButton(false); }}},
        {"zero width", {250, 900}, ReleaseButton()},
        {"zero height", {450, 750}, ReleaseButton()},
    };
    PatternWindows windows({{kPatternRect, kSeed, L"Pattern"}});
    TVantorelForm& f = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimedSteps steps(RectangleDrag({250, 750}, c.to, {}, c.end));
        f.CMCaptureRectangleClick();
        EXPECT_TRUE(ClipboardUntouched());
    }
}

// After a rectangle capture, and after Esc, only the check box decides.
TEST_F(RectangleCapture, HideRuleLooksAtTheCheckBoxOnly) {
    struct Case {
        bool box, recording, viewer, escape;
    };
    const Case cases[] = {
        {true, false, true, false},
        {true, false, false, true},
        {false, true, false, false},
        {false, true, false, true},
    };
    PatternWindows windows({{kPatternRect, kSeed, L"Pattern"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "box " << c.box << " recording " << c.recording << " viewer " << c.viewer
                                        << " escape " << c.escape);
        TVantorelForm& f = StartWith(c.recording, c.box, c.viewer);
        std::vector<std::function<void()>> end = ReleaseButton();
        if (c.escape) end.insert(end.begin(), [] { PressKey(VK_ESCAPE); });
        TimedSteps steps(RectangleDrag({250, 750}, {300, 800}, {}, end));
        f.CMCaptureRectangleClick();
        EXPECT_EQ(MainWindowVisible(), !c.box);
        EXPECT_EQ(ClipboardUntouched(), c.escape);
        Close();
        testsupport::PutTextOnClipboard(kBeforeText);
    }
}

TEST_F(RectangleCapture, TheSelectionFormCoversEveryMonitorWithCursorOne) {
    TVantorelForm& f = Start();
    HWND seen = nullptr;
    RECT bounds{};
    LONG_PTR style = 0;
    HCURSOR shown = nullptr;
    TimedSteps steps({[&] {
                          seen = ::FindWindowW(L"TVantorelCapture", nullptr);
                          ::GetWindowRect(seen, &bounds);
                          style = ::GetWindowLongPtrW(seen, GWL_STYLE);
                          HWND image = ::GetWindow(seen, GW_CHILD);
                          ::SendMessageW(image, WM_SETCURSOR, reinterpret_cast<WPARAM>(image),
                                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
                          shown = ::GetCursor();
                      },
                      [] { PressKey(VK_ESCAPE); }, [] {}, [] {}, [] {}, [] {}, CancelLeftoverSelection});
    f.CMCaptureRectangleClick();
    ASSERT_NE(seen, nullptr);
    // Every monitor, one image pixel per screen pixel.
    RECT desk = VirtualScreenRect();
    EXPECT_EQ(bounds.left, desk.left);
    EXPECT_EQ(bounds.top, desk.top);
    EXPECT_EQ(bounds.right, desk.right);
    EXPECT_EQ(bounds.bottom, desk.bottom);
    EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU), 0);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_EQ(shown, ui::Screen().Cursor(1));
    EXPECT_FALSE(::IsWindow(seen));
}

TEST_F(RectangleCapture, AnotherCaptureCommandDuringTheSelectionStartsNothing) {
    TVantorelForm& f = Start();
    TVantorelCapture* during = nullptr;
    bool pickStarted = true;
    TimedSteps steps({[&] {
                          during = f.FCaptureForm.get();
                          f.CMCaptureSelectWindowClick();  // as Ctrl+Alt+W would, inside the modal loop
                          f.CMCaptureRectangleClick();     // as Ctrl+Alt+R would
                          pickStarted = f.FPickMode;
                      },
                      [&] { PressKey(VK_ESCAPE); }});
    f.CMCaptureRectangleClick();
    EXPECT_NE(during, nullptr);
    EXPECT_FALSE(pickStarted);
    EXPECT_FALSE(f.FCaptureForm);
}
