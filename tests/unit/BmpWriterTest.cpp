// The BMP writer, read back with the tests' own parser.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "imagefile/BmpWriter.h"
#include "imagefile/BmpWriterPalette.h"
#include "imagefile/Jpeg.h"
#include "support/TestSupport.h"
#include "ui/Exception.h"
#include "unit/BmpFileParser.h"

using imagefile::BmpFormat;
using testbmp::Rgb;

namespace {

// Packs red into bits 16 to 23, green into bits 8 to 15 and blue into the low byte; e.g. Bgr(1, 2,
// 3) is 0x010203, with the top byte left zero.
uint32_t Bgr(int r, int g, int b) { return static_cast<uint32_t>(r << 16 | g << 8 | b); }
// Undoes Bgr and ignores the top byte, so 0xFF010203 gives {1, 2, 3}.
Rgb RgbOf(uint32_t p) {
    return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
}

// Odd width (row padding, partial bytes at 1 and 4 bits) and rows that all differ (row order).
ui::TBitmap MixedPicture(int width = 37, int height = 5) {
    // The three formulas make neighbouring pixels and every row differ; e.g. (0,0) gets (0, 40,
    // 200) and (1,0) gets (53, 69, 15), since 71 + 200 wraps to 15. The top byte of each pixel is
    // set to 0xFF.
    ui::TBitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.Pixels()[y * width + x] =
                Bgr((x * 53 + y * 97) % 256, (x * 29 + y * 151 + 40) % 256, (x * 71 + y * 13 + 200) % 256) |
                0xFF000000u;
    return picture;
}

// Writes the picture to a temporary folder, reads the bytes back and parses them, checking the
// header fields that every format shares before the caller checks its own.
testbmp::BmpFile WriteAndParse(const ui::TBitmap& picture, BmpFormat format) {
    testsupport::TempFolder dir;
    imagefile::WriteBmpFile(dir / L"p.BMP", picture, format);
    std::string bytes = testsupport::ReadFileBytes(dir / L"p.BMP");
    testbmp::BmpFile file = testbmp::ParseBmp(bytes);
    // The size recorded in the header must equal the real length of the file.
    EXPECT_EQ(file.fileSize, bytes.size());
    EXPECT_EQ(file.infoSize, 40u);
    EXPECT_EQ(file.width, picture.Width());
    EXPECT_EQ(file.height, picture.Height());  // positive: bottom-up, the most widely read layout
    return file;
}

// Rounded Euclidean RGB distance; e.g. (0,0,0) to (3,4,0) gives 5.
int Distance(Rgb a, Rgb b) {
    return static_cast<int>(
        std::lround(std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b))));
}

}  // namespace

// One row of the parameter table: the header fields each format must produce, and how far each
// channel may drift.
struct DirectDepth {
    BmpFormat format;
    int bitCount;
    uint32_t compression;
    // The expected BI_BITFIELDS masks, or empty when the file uses BI_RGB.
    std::vector<uint32_t> masks;
    // A 5-bit channel keeps steps of 8, so a value may come back up to 8 away.
    int redBlueTolerance;
    // Separate from red and blue because the 5-6-5 layout gives green one more bit, halving its
    // allowed error to 4.
    int greenTolerance;
};

class BmpDirectDepth : public testing::TestWithParam<DirectDepth> {};

TEST_P(BmpDirectDepth, StoresEveryPixelWithinTheDepthsPrecision) {
    const DirectDepth& c = GetParam();
    ui::TBitmap picture = MixedPicture();
    testbmp::BmpFile file = WriteAndParse(picture, c.format);
    EXPECT_EQ(file.bitCount, c.bitCount);
    EXPECT_EQ(file.compression, c.compression);
    EXPECT_EQ(file.masks, c.masks);
    // Direct-colour files carry no colour table.
    EXPECT_TRUE(file.table.empty());
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            // Both sides are addressed by the same (x, y), and every row of MixedPicture differs,
            // so a file whose rows are stored in the wrong order fails here.
            Rgb want = RgbOf(picture.Pixel(x, y)), got = file.At(x, y);
            ASSERT_LE(std::abs(got.r - want.r), c.redBlueTolerance) << x << "," << y;
            ASSERT_LE(std::abs(got.g - want.g), c.greenTolerance) << x << "," << y;
            ASSERT_LE(std::abs(got.b - want.b), c.redBlueTolerance) << x << "," << y;
        }
}

// Bits15 is expected as a 16-bit BI_RGB file with no masks, Bits16 with explicit 5-6-5 masks; 24
// and 32 bits must be exact.
INSTANTIATE_TEST_SUITE_P(Depths, BmpDirectDepth,
                         testing::Values(DirectDepth{BmpFormat::Bits15, 16, BI_RGB, {}, 8, 8},
                                         DirectDepth{
                                             BmpFormat::Bits16, 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, 8, 4},
                                         DirectDepth{BmpFormat::Bits24, 24, BI_RGB, {}, 0, 0},
                                         DirectDepth{BmpFormat::Bits32, 32, BI_RGB, {}, 0, 0}));

// The two off colours test the mapping: (40, 30, 50) must become black and (230, 220, 240) white.
TEST(BmpWriter, OneBitHasABlackAndWhiteTableAndMapsToTheNearer) {
    const uint32_t colours[] = {Bgr(0, 0, 0), Bgr(255, 255, 255), Bgr(40, 30, 50), Bgr(230, 220, 240)};
    const Rgb expected[] = {{0, 0, 0}, {255, 255, 255}, {0, 0, 0}, {255, 255, 255}};
    ui::TBitmap picture(19, 3);
    for (int i = 0; i < 19 * 3; ++i) picture.Pixels()[i] = colours[(i * 7 + i / 19) % 4];
    testbmp::BmpFile file = WriteAndParse(picture, BmpFormat::Bits1);
    EXPECT_EQ(file.bitCount, 1);
    // Exactly two entries, black first and then white.
    EXPECT_EQ(file.table, (std::vector<Rgb>{{0, 0, 0}, {255, 255, 255}}));
    for (int i = 0; i < 19 * 3; ++i) ASSERT_EQ(file.pixels[i], expected[(i * 7 + i / 19) % 4]) << i;
}

TEST(BmpWriter, FourBitsUseTheSixteenSystemColours) {
    // The table must hold these colours in this exact order.
    const std::vector<Rgb> system16 = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                       {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                       {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                       {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    ui::TBitmap picture(21, 4);
    for (int i = 0; i < 21 * 4; ++i) {
        // Only table colours are drawn, so every pixel must come back unchanged.
        const Rgb& c = system16[(i * 5 + i / 21) % 16];
        picture.Pixels()[i] = Bgr(c.r, c.g, c.b);
    }
    testbmp::BmpFile file = WriteAndParse(picture, BmpFormat::Bits4);
    EXPECT_EQ(file.bitCount, 4);
    EXPECT_EQ(file.table, system16);
    for (int i = 0; i < 21 * 4; ++i) ASSERT_EQ(file.pixels[i], system16[(i * 5 + i / 21) % 16]) << i;
}

// Takes the halftone palette Windows builds for the screen and copies out its entries.
std::vector<Rgb> PlatformHalftonePalette() {
    HDC screen = ::GetDC(nullptr);
    HPALETTE palette = ::CreateHalftonePalette(screen);
    ::ReleaseDC(nullptr, screen);
    PALETTEENTRY entries[256];
    // GetPaletteEntries returns how many entries it copied, so the vector may hold fewer than 256
    // colours.
    int count = static_cast<int>(::GetPaletteEntries(palette, 0, 256, entries));
    ::DeleteObject(palette);
    std::vector<Rgb> colours;
    for (int i = 0; i < count; ++i) colours.push_back({entries[i].peRed, entries[i].peGreen, entries[i].peBlue});
    return colours;
}

TEST(BmpWriter, EightBitsUseTheHalftonePaletteAndTheNearestColours) {
    ui::TBitmap picture = MixedPicture();
    testbmp::BmpFile file = WriteAndParse(picture, BmpFormat::Bits8);
    EXPECT_EQ(file.bitCount, 8);
    EXPECT_EQ(file.table, PlatformHalftonePalette());
    // Each pixel takes a table colour about as near to its source as any.
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            Rgb source = RgbOf(picture.Pixel(x, y));
            // 1000 is above any RGB distance, which is at most about 442.
            int nearest = 1000;
            for (const Rgb& c : file.table) nearest = std::min(nearest, Distance(c, source));
            // Allows 3 beyond the true nearest;
            // LowColourFilesHoldTheNearestTableColourOfEveryPixel checks the exact index.
            ASSERT_LE(Distance(file.At(x, y), source), nearest + 3) << x << "," << y;
        }
}

namespace {

// The reference: every table colour tried, the lowest index kept on a tie.
int SlowNearest(const std::vector<Rgb>& table, Rgb colour) {
    // 1 << 30 is above any squared distance, which is at most 3 × 255² = 195075.
    int best = 0, bestDistance = 1 << 30;
    for (size_t i = 0; i < table.size(); ++i) {
        const Rgb& c = table[i];
        int d = (c.r - colour.r) * (c.r - colour.r) + (c.g - colour.g) * (c.g - colour.g) +
                (c.b - colour.b) * (c.b - colour.b);
        // The strict < keeps the first index when two distances are equal.
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Colours at both edges of every lookup cell, and random ones between.
std::vector<uint32_t> TestColours() {
    std::vector<uint32_t> colours;
    // Gives both ends of every block of 8 (0, 7, 8, 15, ... 248, 255): 64 values per channel and
    // 262144 colours in all.
    auto next = [](int v) { return v + (v % 8 == 7 ? 1 : 7); };  // 0, 7, 8, 15, 16, ...
    for (int r = 0; r < 256; r = next(r))
        for (int g = 0; g < 256; g = next(g))
            for (int b = 0; b < 256; b = next(b)) colours.push_back(Bgr(r, g, b));
    // A fixed seed makes every run test the same colours; the shift right by 8 keeps 24 bits, so
    // the top byte is always zero.
    uint32_t seed = 2024;
    for (int i = 0; i < 100000; ++i) colours.push_back((seed = seed * 1664525u + 1013904223u) >> 8);
    return colours;
}

// Fills each BmpColour in the order blue, green, red, then zero.
std::vector<imagefile::BmpColour> Quads(const std::vector<Rgb>& table) {
    std::vector<imagefile::BmpColour> quads;
    for (const Rgb& c : table)
        quads.push_back({static_cast<uint8_t>(c.b), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.r), 0});
    return quads;
}

}  // namespace

TEST(NearestColour, AgreesWithTheSlowSearchForEveryTable) {
    const std::vector<Rgb> system16 = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                       {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                       {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                       {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    // Ties and a colour repeated later, which must never be chosen.
    const std::vector<Rgb> ties = {{10, 10, 10}, {20, 10, 10}, {10, 10, 10}, {0, 10, 10}, {15, 10, 10}};
    // Two colours, the sixteen system colours, the platform halftone palette and the table of
    // ties.
    const std::vector<Rgb> tables[] = {{{0, 0, 0}, {255, 255, 255}}, system16, PlatformHalftonePalette(), ties};
    const std::vector<uint32_t> colours = TestColours();
    for (const auto& table : tables) {
        SCOPED_TRACE(table.size());
        // This instance answers one colour at a time.
        imagefile::TNearestColour nearest(Quads(table));
        // One by one, and as rows (the wide path, with the cells already known).
        std::vector<uint8_t> rowIndices(colours.size());
        for (size_t i = 0; i < colours.size(); ++i)
            ASSERT_EQ(nearest.IndexOf(colours[i]), SlowNearest(table, RgbOf(colours[i]))) << std::hex << colours[i];
        // A second instance classifies the whole list in a single Indices call, so its answers do
        // not depend on the lookups made above.
        imagefile::TNearestColour fresh(Quads(table));
        // Writes one byte index per input colour.
        fresh.Indices(colours.data(), rowIndices.data(), static_cast<int>(colours.size()));
        for (size_t i = 0; i < colours.size(); ++i)
            ASSERT_EQ(rowIndices[i], SlowNearest(table, RgbOf(colours[i]))) << std::hex << colours[i];
    }
}

// Every low-colour file holds, for each pixel, the index of the nearest table colour.
TEST(BmpWriter, LowColourFilesHoldTheNearestTableColourOfEveryPixel) {
    // Widths that leave partial bytes and wide groups unfilled; colours on cell edges, and the
    // black-and-white border (r + g + b of 382 and 383).
    std::vector<uint32_t> colours = TestColours();
    colours.insert(colours.begin(), {Bgr(127, 127, 128), Bgr(127, 128, 128), Bgr(255, 127, 0), Bgr(255, 128, 0)});
    for (BmpFormat format : {BmpFormat::Bits1, BmpFormat::Bits4, BmpFormat::Bits8}) {
        for (int width : {1, 7, 33, 203}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(format) << " " << width);
            const int height = 9;
            ui::TBitmap picture(width, height);
            // The stride of 7919 spreads the pixels over the whole colour list instead of its
            // first entries.
            for (int i = 0; i < width * height; ++i) picture.Pixels()[i] = colours[(i * 7919) % colours.size()];
            testbmp::BmpFile file = WriteAndParse(picture, format);
            // Compared against the file's own table, so ties must also resolve to the lowest
            // index.
            for (int i = 0; i < width * height; ++i)
                ASSERT_EQ(file.indices[i], SlowNearest(file.table, RgbOf(picture.Pixels()[i]))) << i;
        }
    }
}

TEST(BmpWriter, GrayFileHasTheQuantisersLevelsAsItsTable) {
    ui::TBitmap picture = MixedPicture(64, 48);
    // Compressing and decoding as 8-bit gray gives an image with its own list of gray levels and
    // its own indices.
    imagefile::TGrayImage gray = imagefile::TJpegImage::Compress(picture, false).DecodeGray8();
    testsupport::TempFolder dir;
    imagefile::WriteGrayBmpFile(dir / L"g.BMP", gray);
    testbmp::BmpFile file = testbmp::ParseBmp(testsupport::ReadFileBytes(dir / L"g.BMP"));
    EXPECT_EQ(file.bitCount, 8);
    EXPECT_EQ(file.height, 48);
    ASSERT_EQ(file.table.size(), gray.grayLevels.size());
    // The writer must keep the level count within 236.
    EXPECT_LE(file.table.size(), 236u);
    for (size_t i = 0; i < file.table.size(); ++i)
        ASSERT_EQ(file.table[i], (Rgb{gray.grayLevels[i], gray.grayLevels[i], gray.grayLevels[i]}));
    // gray.indices rows are stride apart, while the parsed file.indices rows are exactly 64 apart.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(file.indices[y * 64 + x], gray.indices[y * gray.stride + x]) << x << "," << y;
}

TEST(BmpWriter, ReplacesAnExistingFile) {
    testsupport::TempFolder dir;
    // A file far longer than the bitmap about to be written, so a matching size shows the old
    // bytes were not left at its end.
    testsupport::WriteFileBytes(dir / L"p.BMP", std::string(100000, 'x'));
    imagefile::WriteBmpFile(dir / L"p.BMP", MixedPicture(), BmpFormat::Bits24);
    std::string bytes = testsupport::ReadFileBytes(dir / L"p.BMP");
    EXPECT_EQ(testbmp::ParseBmp(bytes).fileSize, bytes.size());
}

TEST(BmpWriter, FailuresAreExceptionsAndLeaveNoFile) {
    testsupport::TempFolder dir;
    // A folder that does not exist, an empty bitmap and an empty gray image must each raise
    // ui::Exception.
    EXPECT_THROW(imagefile::WriteBmpFile(dir / L"missing\\p.BMP", MixedPicture(), BmpFormat::Bits24), ui::Exception);
    EXPECT_THROW(imagefile::WriteBmpFile(dir / L"empty.BMP", ui::TBitmap(), BmpFormat::Bits24), ui::Exception);
    EXPECT_THROW(imagefile::WriteGrayBmpFile(dir / L"gray.BMP", imagefile::TGrayImage{}), ui::Exception);
    // A rejected write must leave no file behind.
    EXPECT_FALSE(testsupport::FileExists(dir / L"empty.BMP"));
    EXPECT_FALSE(testsupport::FileExists(dir / L"gray.BMP"));
}
