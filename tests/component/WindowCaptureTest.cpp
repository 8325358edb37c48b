/*
 * Checks that a window capture puts exactly that window's on-screen pixels on the clipboard as a
 * bitmap. Each case creates pattern-filled windows from a seed and starts the form through the
 * fixture. It then captures through CaptureWindow or CMCaptureActiveWindowClick and compares the
 * clipboard image with the seeded pattern through PatternMismatches. Around that comparison the
 * cases also check the stored title in FWindowName, clipping to the work area, an unchanged
 * drawing-object count, and when the main window is hidden.
 */
#include <algorithm>

#include "component/CaptureFixture.h"

using namespace capturetest;

namespace {
// Below the main window (120, 80)-(910, 651), so the main window never covers them.
constexpr RECT kWindowA{100, 700, 400, 900};
// Overlaps kWindowA from A's point (200, 100) to its bottom-right corner, so one capture shows
// both A's own pixels and this window's.
constexpr RECT kCovering{300, 800, 500, 1000};
}  // namespace

using WindowCapture = CaptureFixture;

TEST_F(WindowCapture, ActiveWindowCaptureHoldsExactlyThatWindowsPixelsAsTheOnlyContent) {
    PatternWindows windows({{kWindowA, 3, L"Alpha"}});
    TVantorelForm& f = Start();
    ASSERT_TRUE(BringToFront(windows[0]));

    f.CMCaptureActiveWindowClick();

    ui::TBitmap image = ClipboardImage();
    ASSERT_EQ(image.Width(), 300);
    ASSERT_EQ(image.Height(), 200);
    // The last two arguments are where in the pattern the image starts; they are zero here because
    // nothing of the window is cut off.
    EXPECT_EQ(PatternMismatches(image, 3, 0, 0), 0);
    EXPECT_EQ(f.FWindowName, L"Alpha");
    // Text that was on the clipboard is gone; what remains is the bitmap and the forms the
    // system derives from it.
    for (UINT format : ClipboardFormats()) {
        EXPECT_TRUE(format == CF_BITMAP || format == CF_DIB || format == CF_DIBV5) << "format " << format;
    }
    EXPECT_TRUE(ui::Clipboard().HasFormat(CF_BITMAP));
    EXPECT_EQ(f.ImageCurrent.Picture().Width(), 300);
}

TEST_F(WindowCapture, TheWindowIsCutToTheWorkArea) {
    struct Case {
        RECT window;
        int width, height;  // 0: nothing is captured
    };
    RECT area{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    // First case: the window straddles the right and bottom edges, so 100 of its 200 columns and
    // 124 of its 200 rows remain. Second: it starts 50 left of the area, leaving 150 x 80. Third:
    // it lies wholly right of the area, so nothing is captured.
    const Case cases[] = {
        {{area.right - 100, area.bottom - 124, area.right + 100, area.bottom + 76}, 100, 124},
        {{area.left - 50, area.bottom - 80, area.left + 150, area.bottom + 20}, 150, 80},
        {{area.right + 10, 700, area.right + 210, 900}, 0, 0},
    };
    TVantorelForm& f = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.left << "," << c.window.top);
        // Refilled on each pass so that ClipboardUntouched can tell whether this pass's capture
        // wrote anything.
        testsupport::PutTextOnClipboard(kBeforeText);
        PatternWindows windows({{c.window, 4, L"Edge"}});
        f.CaptureWindow(windows[0]);
        if (c.width == 0) {
            EXPECT_TRUE(ClipboardUntouched());
            continue;
        }
        ui::TBitmap image = ClipboardImage();
        ASSERT_EQ(image.Width(), c.width);
        ASSERT_EQ(image.Height(), c.height);
        // Columns or rows cut off on the left or top shift the pattern: in the second case the
        // image's first column is pattern column 50. The 0L keeps both arguments of max the LONG
        // type of RECT.
        int skippedX = std::max(0L, area.left - c.window.left), skippedY = std::max(0L, area.top - c.window.top);
        EXPECT_EQ(PatternMismatches(image, 4, skippedX, skippedY), 0);
    }
}

TEST_F(WindowCapture, AnOverlappingWindowShowsInTheCapture) {
    PatternWindows windows({{kWindowA, 3, L"Below"}, {kCovering, 6, L"Above", true}});
    TVantorelForm& f = Start();

    f.CaptureWindow(windows[0]);

    ui::TBitmap image = ClipboardImage();
    ASSERT_EQ(image.Width(), 300);
    ASSERT_EQ(image.Height(), 200);
    // Packs a COLORREF as 0xRRGGBB, the form that image.Pixel is compared in.
    auto pixel = [](COLORREF c) {
        return static_cast<uint32_t>((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    };
    EXPECT_EQ(image.Pixel(10, 150), pixel(PatternPixel(3, 10, 150)));  // uncovered part of the target
    // Image (250, 150) is screen (350, 850), which is (50, 50) inside kCovering.
    EXPECT_EQ(image.Pixel(250, 150), pixel(PatternPixel(6, 50, 50)));  // the covering window
    EXPECT_EQ(image.Pixel(299, 199), pixel(PatternPixel(6, 99, 99)));
}

TEST_F(WindowCapture, TheTitleIsStoredCutTo511Bytes) {
    struct Case {
        std::wstring title, stored;
    };
    // A 600-character title keeps only 511 characters; an empty title replaces the earlier name
    // with an empty one.
    const Case cases[] = {
        {std::wstring(600, L'x'), std::wstring(511, L'x')},
        {L"", L""},
        {L"ウィンドウ", L"ウィンドウ"},
    };
    TVantorelForm& f = Start();
    for (const Case& c : cases) {
        PatternWindows windows({{kWindowA, 3, c.title}});
        // Reset on each pass so that an empty stored title shows an overwrite rather than a name
        // left behind.
        f.FWindowName = L"previous";
        f.CaptureWindow(windows[0]);
        EXPECT_EQ(f.FWindowName, c.stored);
    }
}

TEST_F(WindowCapture, NoWindowLeavesTheClipboardAndTitleAlone) {
    TVantorelForm& f = Start();
    f.FWindowName = L"previous";
    f.CaptureWindow(nullptr);
    EXPECT_TRUE(ClipboardUntouched());
    EXPECT_EQ(f.FWindowName, L"previous");
}

TEST_F(WindowCapture, RepeatedCapturesKeepNoDrawingObjects) {
    PatternWindows windows({{kWindowA, 3, L"Alpha"}});
    TVantorelForm& f = Start();
    f.CaptureWindow(windows[0]);
    // Counted after one capture, so objects that the first capture creates and keeps do not count
    // as a leak.
    int before = GdiObjects();
    for (int i = 0; i < 5; ++i) f.CaptureWindow(windows[0]);
    EXPECT_EQ(GdiObjects(), before);
}

// Window captures hide the main window only while recording with the box checked and the
// Viewer not active.
TEST_F(WindowCapture, HideRuleAfterTheActiveWindowCapture) {
    PatternWindows windows({{kWindowA, 3, L"Alpha"}});
    // The three low bits cover all eight combinations: bit 0 is recording, bit 1 the box, bit 2
    // the Viewer.
    for (int bits = 0; bits < 8; ++bits) {
        bool recording = bits & 1, box = bits & 2, viewer = bits & 4;
        SCOPED_TRACE(testing::Message() << "recording " << recording << " box " << box << " viewer " << viewer);
        TVantorelForm& f = StartWith(recording, box, viewer);
        ASSERT_TRUE(BringToFront(windows[0]));
        f.CMCaptureActiveWindowClick();
        EXPECT_EQ(MainWindowVisible(), !(recording && box && !viewer));
        EXPECT_EQ(f.FWindowName, L"Alpha");
        // Closes the form so that the next StartWith begins from its own settings.
        Close();
    }
}
