// The JPEG class: JFIF baseline output, component counts, colour and gray decoding, bad data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "imagefile/Jpeg.h"
#include "support/TestFiles.h"
#include "support/JpegFixtures.h"
#include "ui/Exception.h"

namespace {

// Smooth gradients with a few hard edges, as screens have.
ui::TBitmap ScreenLikePicture(int width = 80, int height = 48) {
    ui::TBitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Red ramps 0 to 255 left to right and green top to bottom, while blue switches
            // between 60 and 200 every 16 columns to make hard edges; width and height must be at
            // least 2, or the ramps divide by zero.
            int r = x * 255 / (width - 1), g = y * 255 / (height - 1), b = (x / 16 % 2) ? 200 : 60;
            // Pixels are held as 0xRRGGBB.
            picture.Pixels()[y * width + x] = static_cast<uint32_t>(r << 16 | g << 8 | b);
        }
    return picture;
}

// Weights of 299, 587 and 114 thousandths, plus 500 so the division rounds to nearest: pure red
// gives (255 * 299 + 500) / 1000 = 76.
int Luma(uint32_t p) { return ((p >> 16 & 0xFF) * 299 + (p >> 8 & 0xFF) * 587 + (p & 0xFF) * 114 + 500) / 1000; }

// The byte offsets of the markers that follow SOI, up to the start of scan.
std::vector<int> MarkerCodes(const std::vector<uint8_t>& data) {
    std::vector<int> codes;
    // Starts just past the two SOI bytes and returns marker codes in file order.
    size_t at = 2;
    while (at + 4 <= data.size() && data[at] == 0xFF) {
        int code = data[at + 1];
        codes.push_back(code);
        // Entropy-coded data follow the start of scan, so the walk ends there.
        if (code == 0xDA) break;
        // The big-endian length counts its own two bytes but not the marker, so the next marker is
        // 2 + length further on.
        at += 2 + (data[at + 2] << 8 | data[at + 3]);
    }
    return codes;
}

bool Has(const std::vector<int>& codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

}  // namespace

TEST(Jpeg, ColourFileIsBaselineJfifWithThreeComponentsAndDecodesClose) {
    ui::TBitmap picture = ScreenLikePicture();
    imagefile::TJpegImage jpeg = imagefile::TJpegImage::Compress(picture, false);
    const std::vector<uint8_t>& data = jpeg.Data();
    ASSERT_GT(data.size(), 20u);
    EXPECT_EQ(data[0], 0xFF);
    EXPECT_EQ(data[1], 0xD8);
    // When APP0 comes first, offset 6 is past SOI (2), the APP0 marker (2) and its length (2), and
    // holds "JFIF\0".
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&data[6]), 5), std::string("JFIF\0", 5));
    std::vector<int> codes = MarkerCodes(data);
    EXPECT_TRUE(Has(codes, 0xC0));  // baseline frame
    // Neither extended sequential (C1) nor progressive (C2) frames may appear.
    EXPECT_FALSE(Has(codes, 0xC1) || Has(codes, 0xC2));
    EXPECT_EQ(jpeg.ReadInfo().components, 3);

    ui::TBitmap decoded = jpeg.Decode();
    ASSERT_EQ(decoded.Width(), picture.Width());
    ASSERT_EQ(decoded.Height(), picture.Height());
    long total = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            for (int shift : {0, 8, 16})
                total += std::abs(static_cast<int>(picture.Pixel(x, y) >> shift & 0xFF) -
                                  static_cast<int>(decoded.Pixel(x, y) >> shift & 0xFF));
    // Mean absolute error per channel sample, truncated by integer division.
    EXPECT_LT(total / (picture.Width() * picture.Height() * 3), 4);  // quality 90
}

TEST(Jpeg, GrayFileHasOneComponentAndDecodesToTheLuminance) {
    ui::TBitmap picture = ScreenLikePicture();
    imagefile::TJpegImage jpeg = imagefile::TJpegImage::Compress(picture, true);
    EXPECT_EQ(jpeg.ReadInfo().components, 1);
    ui::TBitmap decoded = jpeg.Decode();
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            uint32_t p = decoded.Pixel(x, y);
            // Gray decoding puts the same value in red, green and blue.
            ASSERT_EQ(p >> 16 & 0xFF, p & 0xFF);
            ASSERT_EQ(p >> 8 & 0xFF, p & 0xFF);
            ASSERT_LE(std::abs(static_cast<int>(p & 0xFF) - Luma(picture.Pixel(x, y))), 24) << x << "," << y;
        }
}

TEST(Jpeg, Gray8DecodingGivesAtMost236EvenLevelsAndTheLuminance) {
    ui::TBitmap picture = ScreenLikePicture();
    imagefile::TGrayImage gray = imagefile::TJpegImage::Compress(picture, false).DecodeGray8();
    ASSERT_EQ(gray.width, picture.Width());
    ASSERT_EQ(gray.height, picture.Height());
    // Rows are padded to whole 4-byte units, so pixels are reached through stride and not width.
    EXPECT_EQ(gray.stride % 4, 0u);
    ASSERT_GT(gray.grayLevels.size(), 200u);
    // With 236 levels running from 0 to 255, the 235 steps include 20 steps of 2, and every step
    // must be 1 or 2.
    ASSERT_LE(gray.grayLevels.size(), 236u);
    EXPECT_EQ(gray.grayLevels.front(), 0);
    EXPECT_EQ(gray.grayLevels.back(), 255);
    for (size_t i = 1; i < gray.grayLevels.size(); ++i) {
        int step = gray.grayLevels[i] - gray.grayLevels[i - 1];
        ASSERT_TRUE(step == 1 || step == 2) << i;
    }
    long total = 0;
    for (int y = 0; y < gray.height; ++y)
        for (int x = 0; x < gray.width; ++x) {
            uint8_t index = gray.indices[y * gray.stride + x];
            ASSERT_LT(index, gray.grayLevels.size());
            // Each index is looked up in the level table, and the level is compared with the
            // source pixel's luma.
            total += std::abs(gray.grayLevels[index] - Luma(picture.Pixel(x, y)));
        }
    EXPECT_LT(total / (gray.width * gray.height), 4);
}

TEST(Jpeg, SavesAndLoadsTheCompressedBytes) {
    testsupport::TempFolder dir;
    imagefile::TJpegImage jpeg = imagefile::TJpegImage::Compress(ScreenLikePicture(), false);
    jpeg.SaveToFile(dir / L"a.JPG");
    // The loaded bytes must equal the saved ones exactly.
    EXPECT_EQ(imagefile::TJpegImage::LoadFromFile(dir / L"a.JPG").Data(), jpeg.Data());
    // Both a failed save and a load of a file that does not exist must surface as ui::Exception.
    EXPECT_THROW(jpeg.SaveToFile(dir / (std::wstring(L"missing") + dir.Path().back() + L"a.JPG")), ui::Exception);
    EXPECT_THROW(imagefile::TJpegImage::LoadFromFile(dir / L"none.JPG"), ui::Exception);
}

TEST(Jpeg, EmptyPictureIsAnError) {
    // A default-constructed bitmap cannot be compressed.
    EXPECT_THROW(imagefile::TJpegImage::Compress(ui::TBitmap(), false), ui::Exception);
}

TEST(Jpeg, BadDataIsAnErrorNeverACrash) {
    std::vector<uint8_t> good = imagefile::TJpegImage::Compress(ScreenLikePicture(), false).Data();
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    };
    std::vector<uint8_t> garbage(500);
    // The first byte is 11, so this stream has no SOI.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
    // The header cut keeps 30 bytes, which ends inside the header segments before any scan.
    const Case cases[] = {
        {"empty", {}},
        {"garbage", garbage},
        {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
        {"wrong marker",
         [&] {
             auto d = good;
             // The stream now opens with the end-of-image marker instead of SOI.
             d[1] = 0xD9;
             return d;
         }()},
    };
    for (const Case& c : cases) {
        // Constructing from bad bytes must not throw; every one of the three readers must then
        // throw on its own.
        imagefile::TJpegImage jpeg(c.data);
        EXPECT_THROW(jpeg.Decode(), ui::Exception) << c.name;
        EXPECT_THROW(jpeg.DecodeGray8(), ui::Exception) << c.name;
        EXPECT_THROW(jpeg.ReadInfo(), ui::Exception) << c.name;
    }
}

TEST(Jpeg, AFileCutShortInsideTheScanIsAnErrorNotAPaddedPicture) {
    std::vector<uint8_t> data = imagefile::TJpegImage::Compress(ScreenLikePicture(400, 300), false).Data();
    // The whole file decodes, so the error below comes only from the cut.
    EXPECT_EQ(imagefile::TJpegImage(data).Decode().Width(), 400);
    data.resize(data.size() * 2 / 3);  // the library would fill the missing part with gray
    EXPECT_THROW(imagefile::TJpegImage(data).Decode(), ui::Exception);
}

TEST(Jpeg, CmykAndYcckFilesShowTheirColours) {
    // Blocks of one ink mix each, and the colour a screen shows for it.
    struct Ink {
        uint8_t c, m, y, k;
        uint32_t rgb;
    };
    // The expected colour matches (255 - ink) * (255 - K) / 255 per channel: the last mix gives
    // 191 * 191 / 255 = 143 (0x8F) red, 223 * 191 / 255 = 167 (0xA7) green and 191 (0xBF) blue.
    const Ink inks[] = {
        {0, 0, 0, 0, 0xFFFFFF},   {0, 255, 255, 0, 0xFF0000}, {255, 0, 255, 0, 0x00FF00}, {255, 255, 0, 0, 0x0000FF},
        {0, 0, 0, 128, 0x7F7F7F}, {0, 0, 0, 255, 0x000000},   {0, 128, 255, 0, 0xFF7F00}, {64, 32, 0, 64, 0x8FA7BF},
    };
    // Eight 16-pixel blocks side by side, one for each ink mix, in a 128 by 16 picture.
    constexpr int kBlock = 16, kWidth = kBlock * 8, kHeight = kBlock;
    struct Kind {
        const char* name;
        J_COLOR_SPACE space;
        bool adobe;  // Adobe's files hold the inks inverted
    } kinds[] = {
        {"CMYK, Adobe", JCS_CMYK, true}, {"YCCK, Adobe", JCS_YCCK, true}, {"CMYK, no Adobe marker", JCS_CMYK, false}};
    for (const Kind& kind : kinds) {
        std::vector<uint8_t> pixels(kWidth * kHeight * 4);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Ink& ink = inks[x / kBlock];
                uint8_t* p = &pixels[(y * kWidth + x) * 4];
                const uint8_t values[] = {ink.c, ink.m, ink.y, ink.k};
                // Both the inverted and the plain samples must decode to the same colours, so the
                // decoder has to read the presence of the Adobe marker as the sign of inversion.
                for (int i = 0; i < 4; ++i) p[i] = kind.adobe ? 255 - values[i] : values[i];
            }
        std::vector<uint8_t> data =
            jpegfixtures::Compress(pixels.data(), kWidth, kHeight, 4, JCS_CMYK, [&](jpeg_compress_struct& info) {
                jpeg_set_colorspace(&info, kind.space);
                // Set after jpeg_set_colorspace, because libjpeg's jpeg_set_colorspace turns the
                // Adobe marker on for CMYK and YCCK.
                info.write_Adobe_marker = kind.adobe;
                jpeg_set_quality(&info, 95, TRUE);
            });
        ui::TBitmap decoded;
        ASSERT_NO_THROW(decoded = imagefile::TJpegImage(data).Decode()) << kind.name;
        ASSERT_EQ(decoded.Width(), kWidth);
        for (int i = 0; i < 8; ++i) {
            // The centre of each block is sampled, away from ringing at block edges.
            uint32_t got = decoded.Pixel(i * kBlock + kBlock / 2, kHeight / 2);
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(static_cast<int>(got >> shift & 0xFF), static_cast<int>(inks[i].rgb >> shift & 0xFF), 10)
                    << kind.name << ", block " << i << ": " << std::hex << got;
        }
    }
}

TEST(Jpeg, HarmlessWarningsStillShowTheWholePicture) {
    const std::vector<uint8_t> good = imagefile::TJpegImage::Compress(ScreenLikePicture(), false).Data();
    // The reference pixels come from the unmodified file.
    const ui::TBitmap expected = imagefile::TJpegImage(good).Decode();
    auto inserted = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> d = good;
        d.insert(d.begin() + static_cast<long>(at), bytes.begin(), bytes.end());
        return d;
    };
    const size_t app0 = jpegfixtures::FindMarker(good, 0xE0);
    // The whole APP0 segment, marker included: a length field of 16 gives 18 bytes.
    const size_t app0Size = 2 + (good[app0 + 2] << 8 | good[app0 + 3]);
    // Each case changes the file in a way the library tolerates with a warning, and the pixels
    // must still match the reference exactly.
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    } cases[] = {
        {"two stray bytes before the scan", inserted(jpegfixtures::FindMarker(good, 0xDA), {0x12, 0x34})},
        {"JFIF version 3.00",
         [&] {
             auto d = good;
             // A major version other than 1 must not stop decoding.
             d[app0 + 9] = 3;  // after the marker, the length and "JFIF\0"
             d[app0 + 10] = 0;
             return d;
         }()},
        {"Adobe marker with an unknown transform, no JFIF",
         [&] {
             // APP14 with a length of 14: "Adobe", version 100 in two bytes, two flag words, and a
             // transform byte of 9.
             std::vector<uint8_t> adobe = {0xFF, 0xEE, 0, 14, 'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 9};
             auto d = good;
             // The JFIF segment is removed, so only the Adobe marker describes the colour space.
             d.erase(d.begin() + static_cast<long>(app0), d.begin() + static_cast<long>(app0 + app0Size));
             d.insert(d.begin() + static_cast<long>(app0), adobe.begin(), adobe.end());
             return d;
         }()},
    };
    for (const Case& c : cases) {
        ui::TBitmap decoded;
        ASSERT_NO_THROW(decoded = imagefile::TJpegImage(c.data).Decode()) << c.name;
        EXPECT_TRUE(ui::SamePixels(decoded, expected)) << c.name;
    }
}

TEST(Jpeg, DamagedScanDataIsAnError) {
    std::vector<uint8_t> data = imagefile::TJpegImage::Compress(ScreenLikePicture(400, 300), false).Data();
    size_t middle = data.size() / 2;
    while (data[middle - 1] == 0xFF || data[middle] == 0xFF) ++middle;
    data[middle] = 0xFF;  // a restart marker where coded data should be
    // An RST3 marker in the middle of the scan breaks the restart sequence.
    data[middle + 1] = 0xD3;
    try {
        imagefile::TJpegImage(data).Decode();
        ADD_FAILURE() << "no error";
    } catch (const ui::Exception& e) {
        // The message must contain the text used for damaged files, not merely any exception.
        EXPECT_NE(e.Message().find(L"壊れています"), std::wstring::npos);
    }
}

namespace {

// The offset of the last marker with that code anywhere in the data (coded data never hold
// 0xFF followed by anything but 0 or a restart marker), or 0.
size_t LastMarker(const std::vector<uint8_t>& data, int code) {
    // Scans backward and returns the offset of the 0xFF byte; a result of 0 means not found, and
    // as a Cut size it would empty the data.
    for (size_t at = data.size() - 1; at > 0; --at)
        if (data[at - 1] == 0xFF && data[at] == code) return at - 1;
    return 0;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> data, size_t size) {
    data.resize(size);
    return data;
}

std::vector<uint8_t> WithoutEndMarker(const std::vector<uint8_t>& data) {
    // The file must end exactly with its EOI marker.
    EXPECT_EQ(LastMarker(data, 0xD9), data.size() - 2);
    return Cut(data, data.size() - 2);
}

// The screen-like picture as libjpeg takes it: its luma, R G B, or C M Y K made from the
// same values.
std::vector<uint8_t> Samples(int width, int height, int components) {
    const ui::TBitmap picture = ScreenLikePicture(width, height);
    std::vector<uint8_t> samples;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t p = picture.Pixel(x, y);
            if (components == 1) {
                // One component gives luma only.
                samples.push_back(static_cast<uint8_t>(Luma(p)));
                continue;
            }
            samples.insert(samples.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                           static_cast<uint8_t>(p)});
            // The fourth sample is x + y truncated to a byte: (200, 100) gives 300, stored as 44.
            if (components == 4) samples.push_back(static_cast<uint8_t>(x + y));
        }
    return samples;
}

// The offset of the n-th marker (from 1) with that code, or 0.
size_t NthMarker(const std::vector<uint8_t>& data, int code, int n) {
    // n counts down at each match, so n = 2 for SOS returns the start of the second scan.
    for (size_t at = 1; at < data.size(); ++at)
        if (data[at - 1] == 0xFF && data[at] == code && --n == 0) return at - 1;
    return 0;
}

struct JpegKind {
    const char* name;
    int components;
    J_COLOR_SPACE space;
    std::function<void(jpeg_compress_struct&)> setup;
};

std::vector<uint8_t> Make(const JpegKind& kind, int width = 200, int height = 120) {
    return jpegfixtures::Compress(Samples(width, height, kind.components).data(), width, height, kind.components,
                                  kind.space, kind.setup);
}

const JpegKind kBaseline{"baseline 4:2:0", 3, JCS_RGB, nullptr};
const JpegKind kProgressive{"progressive", 3, JCS_RGB, [](jpeg_compress_struct& info) { jpeg_simple_progression(&info); }};
const JpegKind kRestarts{"restart marker every row of blocks", 3, JCS_RGB,
                         [](jpeg_compress_struct& info) { info.restart_in_rows = 1; }};
// Each component in a scan of its own.
const JpegKind kComponentScans{"sequential, a scan for each component", 3, JCS_RGB, [](jpeg_compress_struct& info) {
                                   // Static because libjpeg reads scan_info through the pointer
                                   // after this setup returns.
                                   static jpeg_scan_info scans[3];
                                   // Each scan covers one component over coefficients 0 to 63,
                                   // without successive approximation: a complete sequential scan.
                                   for (int i = 0; i < 3; ++i) scans[i] = {1, {i}, 0, 63, 0, 0};
                                   info.scan_info = scans;
                                   info.num_scans = 3;
                               }};
const JpegKind kArithmetic{"arithmetic coding", 3, JCS_RGB, [](jpeg_compress_struct& info) { info.arith_code = TRUE; }};

}  // namespace

TEST(Jpeg, AFileLackingOnlyItsEndMarkerShowsTheSamePixelsAsTheWholeFile) {
    const JpegKind kinds[] = {
        kBaseline,
        kProgressive,
        kRestarts,
        {"gray", 1, JCS_GRAYSCALE, nullptr},
        {"progressive CMYK", 4, JCS_CMYK, [](jpeg_compress_struct& info) { jpeg_simple_progression(&info); }},
        {"baseline 4:4:4, width and height not whole blocks", 3, JCS_RGB,
         [](jpeg_compress_struct& info) { info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1; }},
    };
    for (const JpegKind& kind : kinds) {
        // 203 by 117 is not a whole number of 8- or 16-pixel blocks, so partial blocks at the
        // edges are covered.
        const std::vector<uint8_t> whole = Make(kind, 203, 117);
        const ui::TBitmap expected = imagefile::TJpegImage(whole).Decode();
        ui::TBitmap decoded;
        ASSERT_NO_THROW(decoded = imagefile::TJpegImage(WithoutEndMarker(whole)).Decode()) << kind.name;
        EXPECT_TRUE(ui::SamePixels(decoded, expected)) << kind.name;
        if (kind.components == 4) continue;  // no gray decoding of CMYK
        imagefile::TGrayImage gray;
        ASSERT_NO_THROW(gray = imagefile::TJpegImage(WithoutEndMarker(whole)).DecodeGray8()) << kind.name;
        // The gray indices must match too, not just the colour pixels.
        EXPECT_EQ(gray.indices, imagefile::TJpegImage(whole).DecodeGray8().indices) << kind.name;
    }
}

TEST(Jpeg, AFileCutShortOfAnyPartOfItsPictureIsRefused) {
    const std::vector<uint8_t> baseline = Make(kBaseline);
    const std::vector<uint8_t> progressive = Make(kProgressive);
    const std::vector<uint8_t> restarts = Make(kRestarts);
    const std::vector<uint8_t> componentScans = Make(kComponentScans);
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    } cases[] = {
        {"baseline, cut in the middle of its scan", Cut(baseline, baseline.size() / 2)},
        {"progressive, cut before its last scan", Cut(progressive, LastMarker(progressive, 0xDA))},
        {"progressive, cut after its first scan", Cut(progressive, NthMarker(progressive, 0xDA, 2))},
        {"progressive, cut inside its last scan", Cut(progressive, progressive.size() - 40)},
        {"restart intervals, cut just before a restart marker", Cut(restarts, LastMarker(restarts, 0xD3))},
        {"sequential, cut before the last component's scan", Cut(componentScans, LastMarker(componentScans, 0xDA))},
        // Arithmetic decoding reads zeros past its data by design: a cut cannot be told.
        {"arithmetic coding, lacking only its end marker", WithoutEndMarker(Make(kArithmetic))},
    };
    for (const Case& c : cases) {
        // Guards against a marker search that found nothing and left a near-empty case failing for
        // the wrong reason.
        ASSERT_GT(c.data.size(), 100u) << c.name;
        try {
            imagefile::TJpegImage(c.data).Decode();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ui::Exception& e) {
            // The message must contain the text used for damaged files.
            EXPECT_NE(e.Message().find(L"壊れています"), std::wstring::npos) << c.name;
        }
        // The gray decoder must refuse the same cuts.
        EXPECT_THROW(imagefile::TJpegImage(c.data).DecodeGray8(), ui::Exception) << c.name;
    }
}

// The library keeps every coefficient of a progressive file until its last scan: 6 bytes a
// pixel in full colour without subsampling, 8 in CMYK. Pictures at the size cap decode.
TEST(Jpeg, ProgressiveFilesUpToTheSizeCapDecode) {
    struct Case {
        const char* name;
        int width, height, components;
        J_COLOR_SPACE space;
    } cases[] = {
        {"64 megapixels, 4:4:4", 8192, 8192, 3, JCS_RGB},
        {"60 megapixels, CMYK", 7500, 8000, 4, JCS_CMYK},
    };
    for (const Case& c : cases) {
        // Each case is kept within the program's pixel cap.
        ASSERT_LE(1LL * c.width * c.height, ui::kMaxFilePixels);
        // Gradients, cheap to make and to compress; the ink of CMYK is none but the black.
        auto level = [](int at) { return static_cast<uint8_t>(at / 37); };
        const std::vector<uint8_t> data = jpegfixtures::CompressRows(
            c.width, c.height, c.components, c.space,
            [](jpeg_compress_struct& info) {
                // Sampling factors of 1 for every component remove subsampling, which is the 6- or
                // 8-bytes-a-pixel case.
                for (int i = 0; i < info.num_components; ++i)
                    info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
                jpeg_simple_progression(&info);
            },
            [&](int y, uint8_t* row) {
                for (int x = 0; x < c.width; ++x, row += c.components) {
                    if (c.components == 3) {
                        row[0] = level(x), row[1] = level(y), row[2] = 90;
                    } else {
                        // C, M and Y stored as 255 mean no ink, and the stored black value becomes
                        // the grey level, so a stored 100 is expected as 100, 100, 100.
                        row[0] = row[1] = row[2] = 255, row[3] = level(x);  // Adobe's inverted inks
                    }
                }
            });
        ui::TBitmap decoded;
        ASSERT_NO_THROW(decoded = imagefile::TJpegImage(data).Decode()) << c.name;
        ASSERT_EQ(decoded.Width(), c.width) << c.name;
        ASSERT_EQ(decoded.Height(), c.height) << c.name;
        // Nine points: three rows by three columns, corners included.
        for (int y : {0, c.height / 2, c.height - 1})
            for (int x : {0, c.width / 3, c.width - 1}) {
                const uint32_t expected = c.components == 3 ? level(x) << 16 | level(y) << 8 | 90u
                                                            : level(x) * 0x010101u;
                for (int shift : {0, 8, 16})
                    EXPECT_NEAR(static_cast<int>(decoded.Pixel(x, y) >> shift & 0xFF),
                                static_cast<int>(expected >> shift & 0xFF), 3)
                        << c.name << " at " << x << "," << y;
            }
    }
}
