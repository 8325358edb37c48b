// PNG: the recorder's files read back pixel-exact with an independent reader (ImageMagick),
// the clipboard's "PNG" format is an image, and the Viewer shows real-world PNG files and
// refuses hostile ones with a message naming the file.
#include <windows.h>

#include <cstring>

#include "imagefile/Png.h"
#include "support/MainFormFixture.h"
#include "support/PngFixtures.h"
#include "support/TestSupport.h"
#include "ui/Clipboard.h"

using pngfixtures::Chunk;
using pngfixtures::WithSize;
using testsupport::ReadFileBytes;
using testsupport::RunUnixScript;
using testsupport::UnixPath;
using testsupport::WriteFileBytes;

namespace {

std::string Quoted(const std::wstring& path) { return testsupport::ShellQuoted(UnixPath(path)); }

// Runs ImageMagick's convert; skips the test where it cannot run (not under Wine).
bool Convert(const std::string& arguments) {
    std::string output;
    return RunUnixScript("convert " + arguments, output);
}

// Three bands, an odd width, so that every row filter the writer picks is read back: rows that
// repeat the one above (stripes), rows of runs that differ from row to row (as text does), and
// gradients in every channel with a scatter of single pixels (as photographs do).
ui::TBitmap Varied(int width, int height) {
    ui::TBitmap picture(width, height);
    uint32_t seed = 7;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            uint32_t p = static_cast<uint32_t>(x * 255 / width) << 16 | static_cast<uint32_t>(y * 255 / height) << 8 |
                         ((x ^ y) & 0xFF);
            if (y < height / 4)
                p = (x / 4 % 3) * 0x7F3F1Fu;
            else if (y < height / 2)
                p = ((x + y * 3) / 8 % 5) * 0x332211u;
            else if ((seed >> 28) == 0)
                p = seed >> 8;
            picture.Pixels()[static_cast<size_t>(y) * width + x] = p;
        }
    return picture;
}

uint8_t Luma(uint32_t p) {
    return static_cast<uint8_t>((77 * (p >> 16 & 0xFF) + 150 * (p >> 8 & 0xFF) + 29 * (p & 0xFF) + 128) >> 8);
}

void PutPngOnClipboard(const std::string& png) {
    ui::ClipboardScope open;
    ::EmptyClipboard();
    ui::UniqueGlobal memory(::GlobalAlloc(GMEM_MOVEABLE, png.size()));
    {
        ui::GlobalLockScope<uint8_t> bytes(memory.get());
        std::memcpy(bytes.get(), png.data(), png.size());
    }
    if (::SetClipboardData(ui::PngClipboardFormat(), memory.get())) memory.release();
}

uint32_t Blend(uint32_t colour, int alpha, COLORREF background) {
    auto mix = [&](int shift, int back) {
        return static_cast<uint32_t>(((colour >> shift & 0xFF) * alpha + back * (255 - alpha) + 127) / 255) << shift;
    };
    return mix(16, GetRValue(background)) | mix(8, GetGValue(background)) | mix(0, GetBValue(background));
}

}  // namespace

using Png = MainFormFixture;

TEST_F(Png, RecordedFilesReadBackPixelExactWithImageMagickAtEachPrecision) {
    TVantorelForm& f = Start();
    const ui::TBitmap picture = Varied(97, 64);
    f.ComboBoxType.SetItemIndex(TVantorelForm::kSaveTypePng);
    f.ComboBoxTypeChange();
    ASSERT_EQ(f.ComboBoxBits.Count(), 2);
    for (int precision = 0; precision < 2; ++precision) {
        SCOPED_TRACE(precision);
        f.ComboBoxBits.SetItemIndex(precision);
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
            wrong += static_cast<uint8_t>(rgb[3 * i]) != r || static_cast<uint8_t>(rgb[3 * i + 1]) != g ||
                     static_cast<uint8_t>(rgb[3 * i + 2]) != b;
        }
        EXPECT_EQ(wrong, 0);
    }
}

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
    EXPECT_TRUE(shown == Blend(0xFF0000, 127, ::GetSysColor(COLOR_BTNFACE)) ||
                shown == Blend(0xFF0000, 128, ::GetSysColor(COLOR_BTNFACE)))
        << std::hex << shown;

    f.ImageCurrent.Picture().Clear();
    testsupport::PutMarked([&] { PutPngOnClipboard(png); }, testsupport::KeepMark::Excluded);
    EXPECT_TRUE(f.ImageCurrent.Picture().Empty());
    EXPECT_FALSE(testsupport::FileExists(dir / L"Cap\\Image_00003.BMP"));
}

TEST_F(Png, TheViewerShowsRealWorldFilesAndRefusesHostileOnesNamingThem) {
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
    const size_t idat = rgb.find("IDAT") - 4;
    // An animated file: the still image first, then a frame the reader does not know.
    WriteFileBytes(dir / L"animated.png", rgb.substr(0, 33) + Chunk("acTL", std::string("\0\0\0\2\0\0\0\0", 8)) +
                                              rgb.substr(33, rgb.size() - 45) + Chunk("fdAT", "\0\0\0\1garbage") +
                                              rgb.substr(rgb.size() - 12));
    WriteFileBytes(dir / L"truncated.png", rgb.substr(0, rgb.size() / 2));
    std::string badCrc = rgb;
    badCrc[idat + 10] ^= 0x55;
    WriteFileBytes(dir / L"badcrc.png", badCrc);
    WriteFileBytes(dir / L"huge.png", WithSize(rgb, 100000, 100000));
    // 48 MB of white stated as 8 x 8 pixels.
    WriteFileBytes(dir / L"bomb.png", WithSize(ReadFileBytes(dir / L"flat.png"), 8, 8));

    TVantorelForm& f = Start();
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
    try {
        f.ShowImageFile(dir / L"bomb.png");
        EXPECT_EQ(f.ImageView.Picture().Width(), 8);
        EXPECT_EQ(f.ImageView.Picture().Height(), 8);
    } catch (const ui::Exception& e) {
        EXPECT_NE(e.Message().find(L"bomb.png"), std::wstring::npos);
    }
    // Transparent pixels show the page.
    f.ShowImageFile(dir / L"palette.png");
    EXPECT_EQ(f.ImageView.Picture().Pixel(0, 0),
              static_cast<uint32_t>(GetRValue(page) << 16 | GetGValue(page) << 8 | GetBValue(page)));
    f.ShowImageFile(dir / L"rgb.png");
    EXPECT_EQ(f.ImageView.Picture().Pixel(0, 0), 0xFF0000u);
}
