// The print dialog's arithmetic: the fitted preview and the place of each printed picture.
#include <gtest/gtest.h>

#include "printing/PrintLayout.h"

using printing::FitPreviewSize;
using printing::PlacePicture;

TEST(PrintLayout, APreviewIsReducedIntoItsSquareAndNeverEnlarged) {
    struct Case {
        int width, height, side;
        LONG fittedWidth, fittedHeight;
    } cases[] = {
        {800, 600, 200, 200, 150},  // wide: the width takes the side
        {600, 800, 200, 150, 200},  // tall: the height does
        {50, 40, 200, 50, 40},      // fits: stays
        {300, 300, 200, 200, 200},  // square
        {200, 200, 200, 200, 200},  // exactly the side
        {1000, 3, 100, 100, 0},     // cut toward zero
        {7, 3000, 100, 0, 100},
    };
    for (const Case& c : cases) {
        SIZE fitted = FitPreviewSize(c.width, c.height, c.side);
        EXPECT_EQ(fitted.cx, c.fittedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(fitted.cy, c.fittedHeight) << c.width << "x" << c.height;
    }
}

// A4 at 300 dpi: 2479 x 3508 dots; a 96-dpi screen. A 100-pixel-wide picture is 265 tenths
// of a millimetre on that screen and 85 as 100 printer dots; the usable width
// (2279 dots) is 1930.
constexpr int kPageHeight = 3508;
constexpr int kUsable = 1930;

TEST(PrintLayout, APictureNoWiderThanThePagePrintsAtItsScreenSizeBelowTheLastWithTheGap) {
    auto place = PlacePicture(265, 85, kUsable, 50, kPageHeight, 100);
    EXPECT_FALSE(place.newPage);
    EXPECT_EQ(place.windowExtent, 85);
    EXPECT_EQ(place.viewportExtent, 265);
    // Drawn at (100, 100) dots: 100 * 85 / 265 logical units.
    EXPECT_EQ(place.left, 32);
    EXPECT_EQ(place.top, 32);
    EXPECT_EQ(place.nextY, 100 + (50 + 10) * 265 / 85);
    auto next = PlacePicture(265, 85, kUsable, 50, kPageHeight, place.nextY);
    EXPECT_EQ(next.top, place.nextY * 85 / 265);
}

TEST(PrintLayout, APictureWiderThanTheUsableWidthIsReducedToIt) {
    // 3000 pixels: 7938 on the screen, 2540 as printer dots.
    auto place = PlacePicture(7938, 2540, kUsable, 300, kPageHeight, 100);
    EXPECT_EQ(place.viewportExtent, kUsable);
    EXPECT_EQ(place.windowExtent, 2540);
    EXPECT_EQ(place.nextY, 100 + 310 * kUsable / 2540);
}

TEST(PrintLayout, APictureThatDoesNotFitBelowTheLastStartsANewPageAtTheTop) {
    // 300 pixels high on the screen: 935 dots, which fit above 3308 from 2373 down.
    struct Case {
        int y;
        bool newPage;
    } cases[] = {{100, false}, {2000, false}, {2373, false}, {2374, true}, {3300, true}};
    for (const Case& c : cases) {
        auto place = PlacePicture(265, 85, kUsable, 300, kPageHeight, c.y);
        EXPECT_EQ(place.newPage, c.newPage) << c.y;
        const int top = c.newPage ? 100 : c.y;
        EXPECT_EQ(place.top, top * 85 / 265) << c.y;
        EXPECT_EQ(place.nextY, top + 310 * 265 / 85) << c.y;
    }
}

TEST(PrintLayout, APictureTooTallForAnyPagePrintsAtOnceOnAnEmptyPageReducedToFitIt) {
    struct Case {
        int y;
        bool newPage;
    } cases[] = {{100, false}, {1500, true}};
    for (const Case& c : cases) {
        // 100 x 2000 pixels: 6235 dots high at screen size.
        auto place = PlacePicture(265, 85, kUsable, 2000, kPageHeight, c.y);
        EXPECT_EQ(place.newPage, c.newPage) << c.y;
        EXPECT_EQ(place.top, 100 * place.windowExtent / place.viewportExtent) << c.y;
        const int height = 2000 * place.viewportExtent / place.windowExtent;
        EXPECT_EQ(height, 3308 - 100) << c.y;
        // Both directions shrink alike: the width is in proportion.
        EXPECT_NEAR(100.0 * place.viewportExtent / place.windowExtent, height / 20.0, 1.0) << c.y;
    }
}
