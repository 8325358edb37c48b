#include <atomic>
#include <chrono>
#include <thread>

#include "capture/LastRegion.h"
#include "capture/VantorelCaptureForm.h"
#include "capture/WindowFrame.h"
#include "component/CaptureFixture.h"
#include "ui/IniFile.h"
#include "ui/Screen.h"

using namespace capturetest;

namespace {

constexpr RECT kPatternRect{200, 700, 600, 1000};
constexpr int kSeed = 7, kLaterSeed = 9;

// A framed window with a button and an edit box, served by a thread of its own so that it
// repaints while the program under test sleeps.
class ButtonDialog {
public:
    static constexpr RECT kBounds{200, 700, 600, 1000};
    ButtonDialog() {
        HANDLE ready = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread_ = std::thread([this, ready] {
            threadId_ = ::GetCurrentThreadId();
            window_ = ::CreateWindowExW(0, L"STATIC", L"Dialog", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                                        kBounds.left, kBounds.top, kBounds.right - kBounds.left,
                                        kBounds.bottom - kBounds.top, nullptr, nullptr, nullptr, nullptr);
            button_ = ::CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 40, 60, 120, 32,
                                        window_, nullptr, nullptr, nullptr);
            ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"text", WS_CHILD | WS_VISIBLE, 40, 120, 200, 28, window_,
                              nullptr, nullptr, nullptr);
            ::ShowWindow(window_, SW_SHOW);
            ::UpdateWindow(window_);
            ::SetEvent(ready);
            MSG msg;
            while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
            ::DestroyWindow(window_);
        });
        ::WaitForSingleObject(ready, INFINITE);
        ::CloseHandle(ready);
    }
    ~ButtonDialog() {
        ::PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    HWND Window() const { return window_; }
    RECT ButtonRect() const {
        RECT r;
        ::GetWindowRect(button_, &r);
        return r;
    }

private:
    std::thread thread_;
    DWORD threadId_ = 0;
    HWND window_ = nullptr;
    HWND button_ = nullptr;
};

POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

RECT ToImage(RECT r) {
    const RECT desk = VirtualScreenRect();
    ::OffsetRect(&r, -desk.left, -desk.top);
    return r;
}

// Timed steps: the cursor to `at`, the `hovering` steps, a click (with Ctrl held when asked,
// and let go with the button, as the form ends there), then a pause and a cancel of any
// selection form left open.
std::vector<std::function<void()>> ClickAt(POINT at, bool ctrl, std::vector<std::function<void()>> hovering = {}) {
    std::vector<std::function<void()>> steps{[=] { MoveMouseTo(at.x, at.y); }};
    steps.insert(steps.end(), hovering.begin(), hovering.end());
    if (ctrl) steps.push_back([] { HoldKey(VK_CONTROL, true); });
    steps.push_back([] { MouseButton(true); });
    steps.push_back([ctrl] {
        MouseButton(false);
        if (ctrl) HoldKey(VK_CONTROL, false);
    });
    for (int i = 0; i < 40; ++i) steps.push_back([] {});
    steps.push_back(CancelLeftoverSelection);
    return steps;
}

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

// A click takes exactly the control under it, with Ctrl the window's visible frame: the
// frozen image's pixels there, whatever the outline shown while hovering.
TEST_F(RectangleCapture, AClickTakesTheControlUnderItAndCtrlClickTheWindow) {
    TVantorelForm& f = Start();
    ButtonDialog dialog;
    ASSERT_TRUE(BringToFront(dialog.Window()));
    const RECT button = dialog.ButtonRect();
    const RECT window = capture::VisibleFrame(dialog.Window());
    struct Case {
        bool ctrl;
        RECT expected;
    };
    for (const Case& c : {Case{false, button}, Case{true, window}}) {
        SCOPED_TRACE(c.ctrl ? "Ctrl+click" : "click");
        ui::TBitmap frozen;
        RECT outlined{};
        // Two pixels off the centre, as a hand that does not keep still: still a click.
        const POINT at = Centre(c.expected);
        TimedSteps steps(ClickAt(at, c.ctrl,
                                 {[&] {
                                      MoveMouseTo(at.x + 2, at.y - 1);
                                      if (c.ctrl) HoldKey(VK_CONTROL, true);
                                  },
                                  [&] {
                                      outlined = f.FCaptureForm->Image1.Outline();
                                      frozen = Crop(f.FCaptureForm->Image1.Picture(), ToImage(c.expected));
                                      if (c.ctrl) HoldKey(VK_CONTROL, false);
                                  }}));
        f.CMCaptureRectangleClick();
        ASSERT_FALSE(frozen.Empty());
        const RECT expectedOutline = ToImage(c.expected);
        EXPECT_TRUE(::EqualRect(&outlined, &expectedOutline));
        ui::TBitmap image = ClipboardImage();
        ASSERT_EQ(image.Width(), c.expected.right - c.expected.left);
        ASSERT_EQ(image.Height(), c.expected.bottom - c.expected.top);
        EXPECT_EQ(DifferentPixels(image, frozen), 0);
        testsupport::PutTextOnClipboard(kBeforeText);
    }
}

// While hovering, the overlay shows the outline on the outermost pixels of what a click takes,
// and nothing of it inside; the frozen image itself stays clean.
TEST_F(RectangleCapture, TheOutlineIsShownOverTheFrozenImage) {
    TVantorelForm& f = Start();
    ButtonDialog dialog;
    ASSERT_TRUE(BringToFront(dialog.Window()));
    const RECT button = dialog.ButtonRect();
    COLORREF corner = 0, inside = 0, frozenCorner = 0, frozenInside = 0;
    bool looked = false;
    TimedSteps steps({[&] { MoveMouseTo(Centre(button).x, Centre(button).y); }, [] {},
                      [&] {
                          const ui::TBitmap& frozen = f.FCaptureForm->Image1.Picture();
                          const RECT b = ToImage(button);
                          frozenCorner = frozen.Pixel(b.left, b.top);
                          frozenInside = frozen.Pixel(b.left + 1, b.top + 1);
                          ::UpdateWindow(f.FCaptureForm->Image1.Handle());
                          ui::TBitmap shown = GrabScreen({button.left, button.top, button.left + 2, button.top + 2});
                          corner = shown.Pixel(0, 0);
                          inside = shown.Pixel(1, 1);
                          looked = true;
                      },
                      [] { PressKey(VK_ESCAPE); }, [] {}, [] {}, CancelLeftoverSelection});
    f.CMCaptureRectangleClick();
    ASSERT_TRUE(looked);
    // The band's pen: the inverse of the pixel exclusive-or RGB(0, 100, 255).
    EXPECT_EQ(corner, ~(frozenCorner ^ 0x0064FFu) & 0xFFFFFFu);
    EXPECT_EQ(inside, frozenInside);
    EXPECT_TRUE(ClipboardUntouched());
}

// Enter marks a corner, the arrows move by a pixel and with Shift by ten, Space marks the
// other corner: a rectangle without the mouse.
TEST_F(RectangleCapture, TheKeyboardAloneMakesARectangle) {
    TVantorelForm& f = Start();
    PatternWindows windows({{kPatternRect, kSeed, L"Pattern"}});
    // Shift is pressed with each key: Wine takes the modifiers from the X server's pointer
    // state when the cursor is moved, and the X server never saw a Shift sent as input.
    const auto withShift = [](WORD key) {
        return [key] {
            HoldKey(VK_SHIFT, true);
            PressKey(key);
            HoldKey(VK_SHIFT, false);
        };
    };
    std::vector<std::function<void()>> steps{[] { MoveMouseTo(250, 750); }, [] { PressKey(VK_RETURN); },
                                             withShift(VK_RIGHT), withShift(VK_RIGHT), withShift(VK_RIGHT),
                                             withShift(VK_DOWN)};
    for (WORD key : {VK_RIGHT, VK_RIGHT, VK_LEFT, VK_DOWN, VK_DOWN, VK_UP}) steps.push_back([key] { PressKey(key); });
    steps.push_back([] { PressKey(VK_SPACE); });
    for (int i = 0; i < 30; ++i) steps.push_back([] {});
    steps.push_back(CancelLeftoverSelection);
    TimedSteps timed(steps);
    f.CMCaptureRectangleClick();
    ui::TBitmap image = ClipboardImage();
    ASSERT_EQ(image.Width(), 31);
    ASSERT_EQ(image.Height(), 11);
    EXPECT_EQ(PatternMismatches(image, kSeed, 50, 50), 0);
}

// The loupe shows the frozen pixels around the cursor, each as a square of Zoom() pixels,
// never the band drawn over them, and leaves the cursor's point uncovered.
TEST_F(RectangleCapture, TheLoupeShowsTheFrozenPixelsAroundTheCursor) {
    TVantorelForm& f = Start();
    PatternWindows windows({{kPatternRect, kSeed, L"Pattern"}});
    // The band's right edge runs through the loupe, a column left of its middle.
    const POINT press{290, 760}, at{300, 850};
    long long mismatches = -1;
    bool coversCursor = true;
    TimedSteps steps({[&] { MoveMouseTo(press.x, press.y); }, [] { MouseButton(true); },
                      [&] { MoveMouseTo(at.x, at.y - 40); }, [&] { MoveMouseTo(at.x, at.y); }, [] {},
                      [&] {
                          TSelectionImage& image = f.FCaptureForm->Image1;
                          ::UpdateWindow(image.Handle());
                          const RECT desk = VirtualScreenRect();
                          RECT place = image.LoupePlace();
                          const RECT cells = image.Loupe().PixelsIn(place);
                          ::OffsetRect(&place, desk.left, desk.top);
                          coversCursor = ::PtInRect(&place, at) != FALSE;
                          const int zoom = image.Loupe().Zoom();
                          ui::TBitmap shown = GrabScreen({cells.left + desk.left, cells.top + desk.top,
                                                          cells.right + desk.left, cells.bottom + desk.top});
                          mismatches = 0;
                          const int span = capture::TLoupe::kSpan, centre = capture::TLoupe::kCentre;
                          for (int j = 0; j < span; ++j) {
                              for (int i = 0; i < span; ++i) {
                                  // A point of each square clear of the cross through the middle.
                                  const COLORREF cell = shown.Pixel(i * zoom + zoom / 4, j * zoom + zoom / 4);
                                  const int fx = at.x - desk.left - centre + i, fy = at.y - desk.top - centre + j;
                                  if (cell != image.Picture().Pixel(fx, fy)) ++mismatches;
                              }
                          }
                      },
                      [] { PressKey(VK_ESCAPE); }, [] { MouseButton(false); }, [] {}, [] {}, CancelLeftoverSelection});
    f.CMCaptureRectangleClick();
    EXPECT_EQ(mismatches, 0);
    EXPECT_FALSE(coversCursor);
}

// The rectangle taken is kept for this monitor layout: L in the next selection brings it back
// to be adjusted with the arrows and taken with Enter, and the menu command takes it again
// from the live screen without the overlay; it is still there in the next run.
TEST_F(RectangleCapture, TheLastRectangleComesBackWithLAndTheMenuCommand) {
    TVantorelForm& f = Start();
    PatternWindows windows({{kPatternRect, kSeed, L"Pattern"}});
    {
        TimedSteps steps(RectangleDrag({250, 750}, {450, 900}, {}, ReleaseButton()));
        f.CMCaptureRectangleClick();
    }
    ASSERT_EQ(ClipboardImage().Width(), 200);
    testsupport::PutTextOnClipboard(kBeforeText);
    {
        // The cursor elsewhere; L, one pixel more to the right, Enter.
        TimedSteps steps({[] { MoveMouseTo(700, 300); }, [] { PressKey('L'); }, [] { PressKey(VK_RIGHT); },
                          [] { PressKey(VK_RETURN); }, [] {}, [] {}, [] {}, [] {}, CancelLeftoverSelection});
        f.CMCaptureRectangleClick();
    }
    ui::TBitmap adjusted = ClipboardImage();
    ASSERT_EQ(adjusted.Width(), 201);
    ASSERT_EQ(adjusted.Height(), 150);
    EXPECT_EQ(PatternMismatches(adjusted, kSeed, 50, 50), 0);

    // The menu command: what the screen shows now, the adjusted rectangle.
    windows.Repaint(0, kLaterSeed);
    ASSERT_TRUE(WaitUntilShown(windows[0], kLaterSeed));
    Close();
    TVantorelForm& again = Start();
    again.CMCaptureLastRectangle->Click();
    ui::TBitmap live = ClipboardImage();
    ASSERT_EQ(live.Width(), 201);
    ASSERT_EQ(live.Height(), 150);
    EXPECT_EQ(PatternMismatches(live, kLaterSeed, 50, 50), 0);
    EXPECT_TRUE(testsupport::ShownMessages().empty());
}

TEST_F(RectangleCapture, WithoutALastRectangleTheCommandSaysSoAndLIsIgnored) {
    TVantorelForm& f = Start();
    // A rectangle kept for another layout of monitors is not this one's.
    {
        ui::TIniFile ini(IniPath());
        ini.WriteString(capture::kLastRegionSection, L"0,0,640,480", L"10,10,100,100");
        ini.UpdateFile();
    }
    f.CMCaptureLastRectangle->Click();
    EXPECT_EQ(testsupport::ShownMessages().size(), 1u);
    EXPECT_TRUE(ClipboardUntouched());
    TimedSteps steps({[] { MoveMouseTo(700, 300); }, [] { PressKey('L'); }, [] { PressKey(VK_RETURN); },
                      [] {}, [] {}, [] { PressKey(VK_ESCAPE); }, [] {}, CancelLeftoverSelection});
    f.CMCaptureRectangleClick();
    EXPECT_TRUE(ClipboardUntouched());
}

// With "範囲を先に選ぶ" the delayed rectangle capture selects first, then waits the delay and
// takes the live screen there: what opens after the selection (a menu) is in the picture.
TEST_F(RectangleCapture, SelectFirstWaitsAfterTheSelectionAndTakesTheLiveScreen) {
    TVantorelForm& f = Start();
    f.CMOptionSelectFirst->Click();
    f.CSpinEditDelay.SetValue(1000);
    PatternWindows windows({{kPatternRect, kSeed, L"Pattern"}});
    // Once the selection is gone, the window shows something new, as a menu opening would.
    std::atomic<bool> overlaySeen{false};
    std::chrono::steady_clock::time_point overlayGone{};
    std::thread opener([&] {
        for (int i = 0; i < 1000; ++i) {
            const bool shown = ::FindWindowW(L"TVantorelCapture", nullptr) != nullptr;
            if (shown) overlaySeen = true;
            if (overlaySeen && !shown) {
                overlayGone = std::chrono::steady_clock::now();
                windows.Repaint(0, kLaterSeed);
                return;
            }
            ::Sleep(5);
        }
    });
    {
        TimedSteps steps(RectangleDrag({250, 750}, {450, 900}, {}, ReleaseButton()));
        f.CMCaptureDelayRectangleClick();
    }
    const auto done = std::chrono::steady_clock::now();
    opener.join();
    ASSERT_TRUE(overlaySeen);
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(done - overlayGone).count(), 1000);
    ui::TBitmap image = ClipboardImage();
    ASSERT_EQ(image.Width(), 200);
    ASSERT_EQ(image.Height(), 150);
    EXPECT_EQ(PatternMismatches(image, kLaterSeed, 50, 50), 0);
    // The option is kept.
    Close();
    EXPECT_TRUE(Start().CMOptionSelectFirst->Checked());
}
