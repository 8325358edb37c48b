// The program's pictures at the pixel sizes a display scale asks for: each drawn at its own
// size in the proportions of its design, not a small picture in a corner or blown up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "resources/Pictures.h"
#include "support/ResourceCounts.h"

namespace {

using vantorel::Glyph;

constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

// Right and bottom exclusive, like a RECT; the glyphs and the icon are designed on 16 units.
struct Box {
    int left, top, right, bottom;
};

template <typename Inside>
Box BoundingBox(const ui::TBitmap& picture, Inside inside) {
    Box box{picture.Width(), picture.Height(), 0, 0};
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (inside(picture.Pixel(x, y)))
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
    return box;
}

// Every edge within a pixel of the design's edge scaled to the size.
void ExpectScaledBox(const Box& box, const Box& design, int size, const std::string& what) {
    auto scaled = [&](int units) { return units * size / 16.0; };
    EXPECT_NEAR(box.left, scaled(design.left), 1.0) << what;
    EXPECT_NEAR(box.top, scaled(design.top), 1.0) << what;
    EXPECT_NEAR(box.right, scaled(design.right), 1.0) << what;
    EXPECT_NEAR(box.bottom, scaled(design.bottom), 1.0) << what;
}

// True when the picture is one of 16 x 16 pixels stretched to its size: every block of
// size / 16 pixels square is of one colour.
bool BlownUpFromSixteen(const ui::TBitmap& picture) {
    const int k = picture.Width() / 16;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (picture.Pixel(x, y) != picture.Pixel(x / k * k, y / k * k)) return false;
    return true;
}

const int kGlyphSizes[] = {16, 20, 24, 32, 48};

struct GlyphCase {
    Glyph glyph;
    const char* name;
    Box design;  // where the glyph's pixels are at 16 x 16
} const kGlyphs[] = {
    {Glyph::RecordStart, "RecordStart", {2, 2, 14, 14}},
    {Glyph::RecordStop, "RecordStop", {3, 3, 13, 13}},
    {Glyph::Browse, "Browse", {1, 2, 15, 14}},
    {Glyph::Reset, "Reset", {2, 0, 14, 14}},  // the arrow head reaches the top
    {Glyph::Print, "Print", {1, 1, 15, 15}},
    {Glyph::ToClip, "ToClip", {3, 1, 13, 15}},
};

std::string Named(const GlyphCase& c, int size) { return std::string(c.name) + " at " + std::to_string(size); }

TEST(Pictures, GlyphsFillTheirShareOfEverySize) {
    for (const GlyphCase& c : kGlyphs) {
        for (int size : kGlyphSizes) {
            ui::TBitmap glyph = vantorel::DrawGlyph(c.glyph, false, size);
            ASSERT_EQ(glyph.Width(), size) << Named(c, size);
            ASSERT_EQ(glyph.Height(), size) << Named(c, size);
            ExpectScaledBox(BoundingBox(glyph, [](uint32_t p) { return p != kMagenta; }), c.design, size,
                            Named(c, size));
        }
    }
}

TEST(Pictures, DisabledGlyphsAreTheSameShapeInGrey) {
    auto isGrey = [](uint32_t p) { return (p & 0xFF) == ((p >> 8) & 0xFF) && (p & 0xFF) == (p >> 16); };
    for (const GlyphCase& c : kGlyphs) {
        for (int size : kGlyphSizes) {
            ui::TBitmap enabled = vantorel::DrawGlyph(c.glyph, false, size);
            ui::TBitmap disabled = vantorel::DrawGlyph(c.glyph, true, size);
            ASSERT_EQ(disabled.Width(), size) << Named(c, size);
            ASSERT_EQ(disabled.Height(), size) << Named(c, size);
            EXPECT_FALSE(ui::SamePixels(enabled, disabled)) << Named(c, size);
            int wrong = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    bool shown = enabled.Pixel(x, y) != kMagenta;
                    uint32_t p = disabled.Pixel(x, y);
                    if (shown ? !isGrey(p) : p != kMagenta) ++wrong;
                }
            }
            EXPECT_EQ(wrong, 0) << Named(c, size);
        }
    }
}

TEST(Pictures, EllipseEdgesThickenWithTheSize) {
    constexpr uint32_t kEdge = 0x800000, kFill = 0xDC0000;  // RecordStart's dark and bright red
    for (int size : kGlyphSizes) {
        ui::TBitmap glyph = vantorel::DrawGlyph(Glyph::RecordStart, false, size);
        const int y = size / 2;
        int x = 0;
        while (x < size && glyph.Pixel(x, y) == kMagenta) ++x;
        const int edgeFrom = x;
        while (x < size && glyph.Pixel(x, y) == kEdge) ++x;
        EXPECT_EQ(glyph.Pixel(x, y), kFill) << size;
        EXPECT_NEAR(x - edgeFrom, std::max(1.0, size / 16.0), 0.5) << size;
    }
}

TEST(Pictures, RoundShapesAreDrawnAtTheirSizeNotBlownUp) {
    for (int size : {32, 48}) {
        EXPECT_FALSE(BlownUpFromSixteen(vantorel::DrawGlyph(Glyph::RecordStart, false, size))) << size;
        EXPECT_FALSE(BlownUpFromSixteen(vantorel::DrawGlyph(Glyph::Reset, false, size))) << size;
    }
}

// The bitmaps GetIconInfo hands out, owned and read back as pixels.
struct IconParts {
    ICONINFO info{};
    ui::UniqueBitmap mask, color;
    ui::TBitmap maskPixels, colorPixels;

    explicit IconParts(HICON icon) {
        if (!::GetIconInfo(icon, &info)) return;
        mask.reset(info.hbmMask);
        color.reset(info.hbmColor);
        maskPixels.Assign(mask.get());
        if (color) colorPixels.Assign(color.get());
    }
};

TEST(Pictures, MainIconFillsEverySizeInProportion) {
    const Box design{2, 1, 14, 16};  // the clipboard and its clip
    for (int size : {16, 20, 24, 32, 48, 64, 256}) {
        ui::UniqueIcon icon = vantorel::CreateMainIcon(size);
        ASSERT_TRUE(icon) << size;
        IconParts parts(icon.get());
        ASSERT_TRUE(parts.color) << size;
        EXPECT_TRUE(parts.info.fIcon) << size;
        ASSERT_EQ(parts.maskPixels.Width(), size);
        ASSERT_EQ(parts.maskPixels.Height(), size);
        ASSERT_EQ(parts.colorPixels.Width(), size);
        ASSERT_EQ(parts.colorPixels.Height(), size);
        ExpectScaledBox(BoundingBox(parts.maskPixels, [](uint32_t p) { return p == kBlack; }), design, size,
                        "icon at " + std::to_string(size));
        // Where the mask lets the screen through, the colour must add nothing to it.
        int tinted = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (parts.maskPixels.Pixel(x, y) == kWhite && parts.colorPixels.Pixel(x, y) != kBlack) ++tinted;
        EXPECT_EQ(tinted, 0) << size;
        if (size % 16 == 0 && size > 16) {
            EXPECT_FALSE(BlownUpFromSixteen(parts.colorPixels)) << size;
        }
    }
}

// A monochrome cursor: its mask holds the AND bits above the XOR bits.
struct CursorPixels {
    IconParts parts;
    int size;
    bool Black(int x, int y) const {
        return parts.maskPixels.Pixel(x, y) == kBlack && parts.maskPixels.Pixel(x, y + size) == kBlack;
    }
    bool Clear(int x, int y) const {
        return parts.maskPixels.Pixel(x, y) == kWhite && parts.maskPixels.Pixel(x, y + size) == kBlack;
    }
};

// Of the pixels at distance 0, 1, 2, ... from the centre along a row or column, how many
// in a row pass `is`, on both sides alike; -1 when the two sides differ.
template <typename Is>
int RunAroundCentre(int centre, int size, Is is) {
    int run = 0;
    while (centre + run < size && is(centre + run)) ++run;
    int other = 0;
    while (centre - other >= 0 && is(centre - other)) ++other;
    return run == other ? run : -1;
}

TEST(Pictures, CrossHairScalesAroundItsHotSpot) {
    // 40 and 48: rows of 40 and 48 bits, which the platform pads to 16-bit words.
    for (int size : {32, 40, 48, 64}) {
        ui::UniqueCursor cursor = vantorel::CreateCrossHairCursor(size);
        ASSERT_TRUE(cursor) << size;
        CursorPixels c{IconParts(cursor.get()), size};
        EXPECT_FALSE(c.parts.info.fIcon) << size;
        EXPECT_FALSE(c.parts.color) << size;
        ASSERT_EQ(c.parts.maskPixels.Width(), size);
        ASSERT_EQ(c.parts.maskPixels.Height(), 2 * size);
        const int hot = size / 2;
        EXPECT_EQ(static_cast<int>(c.parts.info.xHotspot), hot);
        EXPECT_EQ(static_cast<int>(c.parts.info.yHotspot), hot);

        // Through the hot spot: open inside the square, black from its border to the edge.
        const int open = RunAroundCentre(hot, size, [&](int x) { return c.Clear(x, hot); });
        EXPECT_NEAR(2 * open - 1, 7 * size / 32.0, 1.5) << size;  // 7 of 32 pixels wide
        for (int x = 0; x < size; ++x)
            if (std::abs(x - hot) >= open) {
                EXPECT_TRUE(c.Black(x, hot)) << size << ": " << x;
            }
        EXPECT_EQ(RunAroundCentre(hot, size, [&](int y) { return c.Clear(hot, y); }), open) << size;

        // At the edges the lines are 3 of 32 pixels wide, centred on the hot spot.
        const int halfLine = RunAroundCentre(hot, size, [&](int x) { return c.Black(x, 0); }) - 1;
        EXPECT_NEAR(2 * halfLine + 1, 3 * size / 32.0, 1.0) << size;
        for (int x = 0; x < size; ++x)
            if (std::abs(x - hot) > halfLine) {
                EXPECT_TRUE(c.Clear(x, 0)) << size << ": " << x;
            }
        EXPECT_EQ(RunAroundCentre(hot, size, [&](int y) { return c.Black(size - 1, y); }) - 1, halfLine) << size;
    }
}

TEST(Pictures, LeaveNoHandlesBehind) {
    auto makeAll = [] {
        for (int size : kGlyphSizes) {
            for (const GlyphCase& c : kGlyphs) vantorel::DrawGlyph(c.glyph, true, size);
            vantorel::CreateMainIcon(size);
            vantorel::CreateCrossHairCursor(2 * size);
        }
    };
    makeAll();  // the platform's caches fill on first use
    auto before = testsupport::CountResources();
    for (int i = 0; i < 5; ++i) makeAll();
    auto after = testsupport::CountResources();
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.userObjects, before.userObjects);
}

}  // namespace
