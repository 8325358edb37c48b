// PNG: the recorder's files read back pixel-exact with an independent reader (ImageMagick),
// the clipboard's "PNG" format is an image, and the Viewer shows real-world PNG files and
// refuses hostile ones with a message naming the file.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "imagefile/PictureFile.h"
#include "imagefile/Png.h"
#include "support/MainFormFixture.h"
#include "support/PngFixtures.h"
#include "support/TestSupport.h"
#include "ui/Clipboard.h"

using pngfixtures::Chunk;
using pngfixtures::WithSize;
using testsupport::PutPngOnClipboard;
using testsupport::ReadFileBytes;
using testsupport::RunUnixScript;
using testsupport::UnixPath;
using testsupport::WriteFileBytes;

namespace {

// UnixPath gives the path as the Unix side sees it, and ShellQuoted quotes it for the shell line
// that RunUnixScript runs.
std::string Quoted(const std::wstring& path) { return testsupport::ShellQuoted(UnixPath(path)); }

// Runs ImageMagick's convert; skips the test where it cannot run (not under Wine).
bool Convert(const std::string& arguments) {
    // The script's output is collected and not used; the tests read a false result as the sign to
    // skip.
    std::string output;
    return RunUnixScript("convert " + arguments, output);
}

// Three bands, an odd width, so that every row filter the writer picks is read back: rows that
// repeat the one above (stripes), rows of runs that differ from row to row (as text does), and
// gradients in every channel with a scatter of single pixels (as photographs do).
ui::TBitmap Varied(int width, int height) {
    ui::TBitmap picture(width, height);
    // A linear congruential step with fixed constants, advanced once per pixel, so the scattered
    // pixels land in the same places on every run.
    uint32_t seed = 7;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            uint32_t p = static_cast<uint32_t>(x * 255 / width) << 16 | static_cast<uint32_t>(y * 255 / height) << 8 |
                         ((x ^ y) & 0xFF);
            // Top quarter: x / 4 % 3 picks one of three colours for each run of four columns, the
            // same on every row; x = 10 gives 2, so 2 * 0x7F3F1F = 0xFE7E3E. Second quarter: (x +
            // y * 3) / 8 % 5 moves the runs three pixels per row. Lower half: the gradient stays
            // unless the seed's top four bits are zero, about one pixel in sixteen, which then
            // takes seed >> 8 as a stray colour.
            if (y < height / 4)
                p = (x / 4 % 3) * 0x7F3F1Fu;
            else if (y < height / 2)
                p = ((x + y * 3) / 8 % 5) * 0x332211u;
            else if ((seed >> 28) == 0)
                p = seed >> 8;
            // Pixels are stored row after row, width to a row; y is widened to size_t before the
            // multiply.
            picture.Pixels()[static_cast<size_t>(y) * width + x] = p;
        }
    return picture;
}

// Grey value with integer weights 77, 150 and 29, which sum to 256; adding 128 before >> 8 rounds
// to nearest. Pure red 0xFF0000 gives (77 * 255 + 128) >> 8 = 19763 >> 8 = 77.
uint8_t Luma(uint32_t p) {
    return static_cast<uint8_t>((77 * (p >> 16 & 0xFF) + 150 * (p >> 8 & 0xFF) + 29 * (p & 0xFF) + 128) >> 8);
}

// Composites each channel as colour * alpha + background * (255 - alpha); adding 127 before
// dividing by 255 rounds to nearest. Red 255 at alpha 128 over 0 gives (32640 + 127) / 255 = 128.
// GetRValue and its kin read the COLORREF, which keeps red in its low byte, and the result is
// packed back as 0xRRGGBB.
uint32_t Blend(uint32_t colour, int alpha, COLORREF background) {
    auto mix = [&](int shift, int back) {
        return static_cast<uint32_t>(((colour >> shift & 0xFF) * alpha + back * (255 - alpha) + 127) / 255) << shift;
    };
    return mix(16, GetRValue(background)) | mix(8, GetGValue(background)) | mix(0, GetBValue(background));
}

// An 8-bit RGBA file of three bands across: transparent red, half-transparent red and opaque
// blue, 16 pixels each. Its rows are stored without compression.
std::string TransparentBands() {
    // Each row is the filter byte and then 48 big-endian RGBA words. 0xFF000000 is red with alpha
    // 0, 0xFF000080 is red with alpha 128, and 0x0000FFFF is blue with alpha 255. The header's 8
    // and 6 are the bit depth and colour type 6, which is RGBA in the PNG standard.
    constexpr int kWidth = 48, kHeight = 16;
    std::string raw;
    for (int y = 0; y < kHeight; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t rgba = x < 16 ? 0xFF000000u : x < 32 ? 0xFF000080u : 0x0000FFFFu;
            raw += pngfixtures::BigEndian(rgba);
        }
    }
    using namespace pngfixtures;
    return File(Header(kWidth, kHeight, 8, 6, false), Chunk("IDAT", ZlibStored(raw)));
}

// The system's button face in a colour of the test's own while it lasts.
class ButtonFaceColour {
public:
    // Saves the current button face before changing it, and the destructor restores it, so the
    // test's colour holds only for the object's scope. SetSysColors changes the colour for the
    // whole session. Copying is deleted so the restore runs once.
    explicit ButtonFaceColour(COLORREF colour) : old_(::GetSysColor(COLOR_BTNFACE)) { Set(colour); }
    ~ButtonFaceColour() { Set(old_); }
    ButtonFaceColour(const ButtonFaceColour&) = delete;
    ButtonFaceColour& operator=(const ButtonFaceColour&) = delete;

private:
    static void Set(COLORREF colour) {
        const int element = COLOR_BTNFACE;
        ::SetSysColors(1, &element, &colour);
    }
    COLORREF old_;
};

// Compares the three low bytes, blue, green and red, one by one and ignores the top byte; it fails
// as soon as any channel differs by more than the tolerance.
bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > tolerance)
            return false;
    return true;
}

}  // namespace

using Png = MainFormFixture;

// With the PNG type chosen, the precision list has two entries: 0 writes grey, so every channel
// must equal Luma, and 1 writes full colour. convert turns the file into raw 8-bit RGB of 97 * 64
// * 3 bytes, which is compared pixel by pixel.
TEST_F(Png, RecordedFilesReadBackPixelExactWithImageMagickAtEachPrecision) {
    TVantorelForm& f = Start();
    const ui::TBitmap picture = Varied(97, 64);
    f.ComboBoxType.SetItemIndex(TVantorelForm::kSaveTypePng);
    f.ComboBoxTypeChange();
    ASSERT_EQ(f.ComboBoxBits.Count(), 2);
    for (int precision = 0; precision < 2; ++precision) {
        SCOPED_TRACE(precision);
        f.ComboBoxBits.SetItemIndex(precision);
        // Saved under the name "shot"; the writer adds ".PNG", which is the name convert reads.
        ASSERT_TRUE(f.SavePngFile({dir / L"shot"}, picture));
        if (!Convert(Quoted(dir / L"shot.PNG") + " -depth 8 rgb:" + Quoted(dir / L"shot.rgb")))
            GTEST_SKIP() << "needs Wine and ImageMagick";
        const std::string rgb = ReadFileBytes(dir / L"shot.rgb");
        ASSERT_EQ(rgb.size(), size_t{97} * 64 * 3);
        int wrong = 0;
        for (size_t i = 0; i < size_t{97} * 64; ++i) {
            uint32_t p = picture.Pixels()[i] & 0xFFFFFF;
            uint8_t r = precision == 0 ? Luma(p) : static_cast<uint8_t>(p >> 16);
            uint8_t g = precision == 0 ? Luma(p) : static_cast<uint8_t>(p >> 8);
            uint8_t b = precision == 0 ? Luma(p) : static_cast<uint8_t>(p);
            // Each pixel that differs in any channel adds one to the count.
            wrong += static_cast<uint8_t>(rgb[3 * i]) != r || static_cast<uint8_t>(rgb[3 * i + 1]) != g ||
                     static_cast<uint8_t>(rgb[3 * i + 2]) != b;
        }
        EXPECT_EQ(wrong, 0);
    }
}

// ImageMagick makes a 16 x 8 red-to-blue gradient at 50% alpha. Recording is on, so each
// PutPngOnClipboard writes the next numbered file. Only PNG at precision 1 keeps the clipboard's
// bytes as they came; grey PNG and BMP are converted, so their bytes differ.
TEST_F(Png, AClipboardPngIsShownAndRecordedAsItCameOrConvertedAndMarkedOnesStayPrivate) {
    if (!Convert("-size 16x8 gradient:red-blue -alpha set -channel A -evaluate set 50% +channel PNG32:" +
                 Quoted(dir / L"alpha.png")))
        GTEST_SKIP() << "needs Wine and ImageMagick";
    const std::string png = ReadFileBytes(dir / L"alpha.png");
    ASSERT_GT(png.size(), 8u);
    TVantorelForm& f = Start();
    ::CreateDirectoryW((dir / L"Cap").c_str(), nullptr);
    f.EditFolder.SetText(dir / L"Cap\\");
    f.CMFileStartClick();
    const struct {
        int type, precision;
        const wchar_t* file;
        bool asIs;
    } cases[] = {{TVantorelForm::kSaveTypePng, 1, L"Image_00000.PNG", true},
                 {TVantorelForm::kSaveTypePng, 0, L"Image_00001.PNG", false},
                 {TVantorelForm::kSaveTypeBmp, 6, L"Image_00002.BMP", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.file)));
        f.ComboBoxType.SetItemIndex(c.type);
        f.ComboBoxTypeChange();
        f.ComboBoxBits.SetItemIndex(c.precision);
        // Cleared so the size checks below come from this put and not from the one before.
        f.ImageCurrent.Picture().Clear();
        PutPngOnClipboard(png);
        ASSERT_EQ(f.ImageCurrent.Picture().Width(), 16);
        ASSERT_EQ(f.ImageCurrent.Picture().Height(), 8);
        const std::string written = ReadFileBytes(dir / (std::wstring(L"Cap\\") + c.file));
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(written == png, c.asIs);
    }
    // Half-transparent red over the page's colour (ImageMagick rounds half to 127 or 128).
    const uint32_t shown = f.ImageCurrent.Picture().Pixel(0, 0);
    // Pixel (0, 0) is the gradient's red end, blended over the button face at either rounding of
    // 50%.
    EXPECT_TRUE(shown == Blend(0xFF0000, 127, ::GetSysColor(COLOR_BTNFACE)) ||
                shown == Blend(0xFF0000, 128, ::GetSysColor(COLOR_BTNFACE)))
        << std::hex << shown;

    f.ImageCurrent.Picture().Clear();
    // A clipboard change marked Excluded is neither shown nor recorded, so the picture stays empty
    // and no fourth file is written.
    testsupport::PutMarked([&] { PutPngOnClipboard(png); }, testsupport::KeepMark::Excluded);
    EXPECT_TRUE(f.ImageCurrent.Picture().Empty());
    EXPECT_FALSE(testsupport::FileExists(dir / L"Cap\\Image_00003.BMP"));
}

TEST_F(Png, TheViewerShowsRealWorldFilesAndRefusesHostileOnesNamingThem) {
    // One shell line chained with &&, so the test runs only if every file was made: plain,
    // interlaced, 16-bit, palette with a transparent corner, grey with alpha, and a flat 4000 x
    // 4000 white picture.
    const std::string made =
        "-size 40x30 gradient:red-blue -depth 8 PNG24:" + Quoted(dir / L"rgb.png") +
        " && convert -size 40x30 gradient:red-blue -depth 8 -interlace PNG PNG24:" + Quoted(dir / L"interlaced.png") +
        " && convert -size 40x30 gradient:red-blue -depth 16 PNG48:" + Quoted(dir / L"deep.png") +
        " && convert -size 40x30 gradient:red-blue -alpha set -region 10x10+0+0 -alpha transparent +region PNG8:" +
        Quoted(dir / L"palette.png") +
        " && convert -size 40x30 gradient:white-black -alpha set -channel A -evaluate set 50% +channel "
        "-type GrayscaleAlpha " +
        Quoted(dir / L"grayalpha.png") + " && convert -size 4000x4000 xc:white PNG24:" + Quoted(dir / L"flat.png");
    if (!Convert(made)) GTEST_SKIP() << "needs Wine and ImageMagick";
    const std::string rgb = ReadFileBytes(dir / L"rgb.png");
    // The index of IDAT's 4-byte length field, which comes just before the chunk type.
    const size_t idat = rgb.find("IDAT") - 4;
    // An animated file: the still image first, then a frame the reader does not know.
    WriteFileBytes(dir / L"animated.png", rgb.substr(0, 33) + Chunk("acTL", std::string("\0\0\0\2\0\0\0\0", 8)) +
                                              rgb.substr(33, rgb.size() - 45) + Chunk("fdAT", "\0\0\0\1garbage") +
                                              rgb.substr(rgb.size() - 12));
    WriteFileBytes(dir / L"truncated.png", rgb.substr(0, rgb.size() / 2));
    std::string badCrc = rgb;
    // idat + 10 skips the length and type, 8 bytes, and alters the chunk's third data byte, so its
    // CRC no longer matches.
    badCrc[idat + 10] ^= 0x55;
    WriteFileBytes(dir / L"badcrc.png", badCrc);
    // WithSize restates the header as 100000 x 100000 over the same small data.
    WriteFileBytes(dir / L"huge.png", WithSize(rgb, 100000, 100000));
    // 48 MB of white stated as 8 x 8 pixels.
    WriteFileBytes(dir / L"bomb.png", WithSize(ReadFileBytes(dir / L"flat.png"), 8, 8));

    TVantorelForm& f = Start();
    // Read before the cases, for the check on the palette file's transparent corner.
    const COLORREF page = ::GetSysColor(COLOR_BTNFACE);
    const struct {
        const wchar_t* name;
        bool shown;
    } cases[] = {{L"rgb.png", true},        {L"interlaced.png", true}, {L"deep.png", true},
                 {L"palette.png", true},    {L"grayalpha.png", true},  {L"animated.png", true},
                 {L"truncated.png", false}, {L"badcrc.png", false},    {L"huge.png", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        f.ImageView.Picture().Clear();
        const std::wstring path = dir / c.name;
        // Good files must load at their own 40 x 30. Refused ones must throw ui::Exception with
        // the full path in its message.
        if (c.shown) {
            ASSERT_NO_THROW(f.ShowImageFile(path));
            EXPECT_EQ(f.ImageView.Picture().Width(), 40);
            EXPECT_EQ(f.ImageView.Picture().Height(), 30);
        } else {
            try {
                f.ShowImageFile(path);
                ADD_FAILURE() << "shown";
            } catch (const ui::Exception& e) {
                EXPECT_NE(e.Message().find(path), std::wstring::npos) << testing::PrintToString(e.Message());
            }
        }
    }
    // A stream holding far more than the header states is inflated no further than stated:
    // refused, or shown at the stated size.
    f.ImageView.Picture().Clear();
    // Either outcome passes, as long as no more than 8 x 8 pixels are shown.
    try {
        f.ShowImageFile(dir / L"bomb.png");
        EXPECT_EQ(f.ImageView.Picture().Width(), 8);
        EXPECT_EQ(f.ImageView.Picture().Height(), 8);
    } catch (const ui::Exception& e) {
        EXPECT_NE(e.Message().find(L"bomb.png"), std::wstring::npos);
    }
    // Transparent pixels show the page.
    f.ShowImageFile(dir / L"palette.png");
    // palette.png's transparent region is its top-left 10 x 10, so pixel (0, 0) must equal the
    // page colour turned from a COLORREF into 0xRRGGBB.
    EXPECT_EQ(f.ImageView.Picture().Pixel(0, 0),
              static_cast<uint32_t>(GetRValue(page) << 16 | GetGValue(page) << 8 | GetBValue(page)));
    f.ShowImageFile(dir / L"rgb.png");
    // The gradient's first pixel is pure red.
    EXPECT_EQ(f.ImageView.Picture().Pixel(0, 0), 0xFF0000u);
}

TEST_F(Png, TransparencyIsWhiteInRecordedFilesAndTheThemesColourOnScreen) {
    // A face colour far from white, so what is shown on screen and what is written to a file
    // cannot be taken for each other.
    const COLORREF face = RGB(40, 90, 160);
    const ButtonFaceColour theme(face);
    ASSERT_EQ(::GetSysColor(COLOR_BTNFACE), face);
    const std::string png = TransparentBands();
    TVantorelForm& f = Start();
    ::CreateDirectoryW((dir / L"Cap").c_str(), nullptr);
    f.EditFolder.SetText(dir / L"Cap\\");
    f.CMFileStartClick();
    // How each file type renders a colour: grey precisions store Luma in all three channels,
    // colour ones keep it.
    auto gray = [](uint32_t p) { return Luma(p) * 0x010101u; };
    auto colour = [](uint32_t p) { return p; };
    const struct {
        int type, precision;
        const wchar_t* file;
        uint32_t (*look)(uint32_t);  // what the file makes of a colour
        // JPEG and grey BMP may be off by up to 6 in a channel; BMP at precision 6 and grey PNG
        // must be exact.
        int tolerance;               // what its compression may change
    } cases[] = {{TVantorelForm::kSaveTypeBmp, 6, L"Image_00000.BMP", colour, 0},
                 {TVantorelForm::kSaveTypeJpeg, 2, L"Image_00001.JPG", colour, 6},
                 {TVantorelForm::kSaveTypeBmp, 0, L"Image_00002.BMP", gray, 6},
                 {TVantorelForm::kSaveTypePng, 0, L"Image_00003.PNG", gray, 0},
                 {TVantorelForm::kSaveTypePng, 1, L"Image_00004.PNG", nullptr, 0}};
    const struct {
        int x;
        uint32_t colour;
        int alpha;
    } bands[] = {{8, 0xFF0000, 0}, {24, 0xFF0000, 128}, {40, 0x0000FF, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.file)));
        f.ComboBoxType.SetItemIndex(c.type);
        f.ComboBoxTypeChange();
        f.ComboBoxBits.SetItemIndex(c.precision);
        f.ImageCurrent.Picture().Clear();
        PutPngOnClipboard(png);
        const std::wstring file = dir / (std::wstring(L"Cap\\") + c.file);
        ASSERT_TRUE(testsupport::FileExists(file));
        if (!c.look) {
            EXPECT_EQ(ReadFileBytes(file), png);  // transparency and all
            continue;
        }
        const ui::TBitmap written = imagefile::LoadPictureFile(file, RGB(0, 0, 0));
        for (const auto& band : bands) {
            SCOPED_TRACE(band.x);
            // On screen each band is blended over the face colour; in the file it is blended over
            // white. The half band gives (255 * 128 + 255 * 127 + 127) / 255 = 255 for red and
            // (255 * 127 + 127) / 255 = 127 for green and blue, so 0xFF7F7F before the file's
            // look.
            EXPECT_EQ(f.ImageCurrent.Picture().Pixel(band.x, 8), Blend(band.colour, band.alpha, face));
            const uint32_t expected = c.look(Blend(band.colour, band.alpha, RGB(255, 255, 255)));
            EXPECT_PRED3(Near, written.Pixel(band.x, 8), expected, c.tolerance) << std::hex << expected;
        }
    }
}

TEST_F(Png, TheLargestHonestFilesAreTakenWholeAndTheirTransparencyIsSeen) {
    // Stored without compression: the most bytes a file of each picture honestly takes.
    const struct {
        const wchar_t* name;
        const char* made;
        size_t least;  // the pixels' own bytes: proof that they are stored
        bool transparent;
    } files[] = {
        {L"rgba16.png",
         "-size 2100x2100 gradient:red-blue -alpha set -channel A -evaluate set 50% +channel -depth 16 "
         "-interlace PNG PNG64:",
         size_t{2100} * 2100 * 8, true},
        {L"rgb.png", "-size 40x30 gradient:red-blue -depth 8 PNG24:", 40 * 30 * 3, false},
        {L"palette.png",
         "-size 40x30 gradient:red-blue -alpha set -region 10x10+0+0 -alpha transparent +region PNG8:", 40 * 30, true},
        {L"grayalpha.png",
         "-size 40x30 gradient:white-black -alpha set -channel A -evaluate set 50% +channel "
         "-type GrayscaleAlpha PNG:",
         40 * 30 * 2, true}};
    for (const auto& file : files) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(file.name)));
        if (!Convert("-define png:compression-level=0 " + std::string(file.made) + Quoted(dir / file.name)))
            GTEST_SKIP() << "needs Wine and ImageMagick";
        std::string png = ReadFileBytes(dir / file.name);
        // Larger than the pixels' own bytes, which proves the data is stored and not compressed.
        ASSERT_GT(png.size(), file.least);
        const size_t length = png.size();
        png.resize(length + 100);  // a clipboard block rounded up
        const auto* bytes = reinterpret_cast<const uint8_t*>(png.data());
        // PngLengthToTake must find the file's own end and ignore the 100 bytes of padding.
        // PngMayBeTransparent must be true exactly for the three files with alpha or a transparent
        // region.
        EXPECT_EQ(imagefile::PngLengthToTake(bytes, png.size()), length);
        EXPECT_EQ(imagefile::PngMayBeTransparent(bytes, png.size()), file.transparent);
    }
}
