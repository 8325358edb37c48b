// Bitmap files from anywhere: every depth the writers make reads back, and files that
// lie in their headers are errors, never a crash, a hang or a huge allocation.
#include <gtest/gtest.h>

#include <cstring>

#include "imagefile/BmpFile.h"
#include "imagefile/BmpWriter.h"
#include "support/TestSupport.h"
#include "ui/Exception.h"

namespace {

// 13 x 7, black in columns 0 to 5 and white from column 6 on. At 24 bits a row is 39 bytes, padded
// to 40 in the file.
ui::TBitmap Stripes() {
    ui::TBitmap picture(13, 7);  // odd sizes: rows are padded in the file
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x) picture.Pixels()[y * 13 + x] = x < 6 ? 0x000000u : 0xFFFFFFu;
    return picture;
}

std::vector<uint8_t> FileOf(const ui::TBitmap& picture, imagefile::BmpFormat format) {
    // The bytes are read back before the folder is removed at return.
    testsupport::TempFolder dir;
    imagefile::WriteBmpFile(dir / L"a.bmp", picture, format);
    std::string bytes = testsupport::ReadFileBytes(dir / L"a.bmp");
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

template <typename T>
void Put(std::vector<uint8_t>& file, size_t offset, T value) {
    // Writes the value in memory order over bytes already there; offset plus its size must fit in
    // the file, since nothing checks it.
    std::memcpy(file.data() + offset, &value, sizeof(T));
}

}  // namespace

TEST(BmpFile, EveryDepthTheWritersMakeReadsBack) {
    // Formats 1 to 7, cast to BmpFormat. The corners of both stripes must survive: (0, 0) black
    // and (12, 6) white.
    for (int format = 1; format <= 7; ++format) {
        ui::TBitmap read = imagefile::DecodeBmp(FileOf(Stripes(), static_cast<imagefile::BmpFormat>(format)), L"a.bmp");
        ASSERT_EQ(read.Width(), 13) << format;
        ASSERT_EQ(read.Height(), 7) << format;
        EXPECT_EQ(read.Pixel(0, 0), 0x000000u) << format;
        EXPECT_EQ(read.Pixel(12, 6), 0xFFFFFFu) << format;
    }
}

TEST(BmpFile, FilesThatLieAreErrorsNamingTheFile) {
    const std::vector<uint8_t> good = FileOf(Stripes(), imagefile::BmpFormat::Bits24);
    const std::vector<uint8_t> eight = FileOf(Stripes(), imagefile::BmpFormat::Bits8);
    // Takes the file by value, so good and eight stay unchanged for the later cases.
    auto changed = [](std::vector<uint8_t> file, auto change) {
        change(file);
        return file;
    };
    // Offsets are those of the BMP headers: 10 pixel offset, 14 info header size, 18 width, 22
    // height, 28 depth, 30 compression. The colour-table case cuts the 8-bit file to 154 bytes and
    // says the pixels start at 150. Each case must throw a ui::Exception naming the file; any
    // other exception fails the test.
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"zero bytes", {}},
        {"text named .BMP", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', '\r', '\n'}},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
        {"cut in the pixels", std::vector<uint8_t>(good.begin(), good.end() - 20)},
        {"width of a billion", changed(good, [](auto& f) { Put<LONG>(f, 18, 1000000000); })},
        {"zero width", changed(good, [](auto& f) { Put<LONG>(f, 18, 0); })},
        {"negative width", changed(good, [](auto& f) { Put<LONG>(f, 18, -13); })},
        {"zero height", changed(good, [](auto& f) { Put<LONG>(f, 22, 0); })},
        {"pixels past the end", changed(good, [](auto& f) { Put<DWORD>(f, 10, 0x7FFFFFFF); })},
        {"odd depth", changed(good, [](auto& f) { Put<WORD>(f, 28, 7); })},
        {"unknown compression", changed(good, [](auto& f) { Put<DWORD>(f, 30, 99); })},
        {"colour table past the end", changed(std::vector<uint8_t>(eight.begin(), eight.begin() + 54 + 100),
                                              [](auto& f) { Put<DWORD>(f, 10, 54 + 100 - 4); })},
        {"header size past the end", changed(good, [](auto& f) { Put<DWORD>(f, 14, 0x10000); })},
        {"compressed a billion wide", changed(eight,
                                              [](auto& f) {
                                                  // An RLE8 file a billion pixels wide must fail
                                                  // without allocating a picture of that width.
                                                  Put<LONG>(f, 18, 1000000000);
                                                  Put<DWORD>(f, 30, BI_RLE8);
                                              })},
    };
    for (const auto& c : cases) {
        try {
            imagefile::DecodeBmp(c.file, L"x.BMP");
            // Reached only when nothing was thrown.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ui::Exception& e) {
            EXPECT_NE(e.Message().find(L"x.BMP"), std::wstring::npos) << c.name;
        }
    }
}

TEST(BmpFile, BitfieldMasksAfterAHeaderOf41To51BytesAreRead) {
    // 32-bit pixels with red in the low byte: the masks must be read to get the colours.
    for (DWORD headerSize : {41u, 44u, 51u}) {
        // The three masks take 12 bytes from offset 54, right after the first 40 bytes of the info
        // header, so the rows begin at 66 whatever header size is stated.
        const DWORD offBits = 14 + 52;
        std::vector<uint8_t> file(offBits + 2 * 2 * 4);
        Put<WORD>(file, 0, 0x4D42);
        Put<DWORD>(file, 2, static_cast<DWORD>(file.size()));
        Put<DWORD>(file, 10, offBits);
        Put<DWORD>(file, 14, headerSize);
        Put<LONG>(file, 18, 2);
        Put<LONG>(file, 22, 2);
        Put<WORD>(file, 26, 1);
        Put<WORD>(file, 28, 32);
        Put<DWORD>(file, 30, BI_BITFIELDS);
        Put<DWORD>(file, 54, 0x000000FF);  // red, green, blue
        Put<DWORD>(file, 58, 0x0000FF00);
        Put<DWORD>(file, 62, 0x00FF0000);
        // Every pixel is 0x00332211: the masks give red 0x11, green 0x22 and blue 0x33, which the
        // picture holds as 0x112233.
        for (size_t at = offBits; at < file.size(); at += 4) Put<DWORD>(file, at, 0x00332211);
        ui::TBitmap read = imagefile::DecodeBmp(file, L"x.BMP");
        ASSERT_EQ(read.Width(), 2) << headerSize;
        EXPECT_EQ(read.Pixel(0, 0), 0x112233u) << headerSize;
        EXPECT_EQ(read.Pixel(1, 1), 0x112233u) << headerSize;
    }
}

TEST(BmpFile, LargeFilesReadFromDiskInSlicesComeOutWhole) {
    // Over a megabyte of rows, so that they come in several slices; every pixel differs from
    // its neighbours, so a row out of place shows.
    const int width = 701, height = 600;
    ui::TBitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.Pixels()[static_cast<size_t>(y) * width + x] =
                static_cast<uint32_t>(x * 7 + y * 13) << 8 ^ x ^ y << 16;
    // At 24 bits a row is 701 * 3 = 2103 bytes, padded to 2104, and 600 rows make 1262400 bytes.
    const std::vector<uint8_t> bits24 = FileOf(picture, imagefile::BmpFormat::Bits24);
    const std::vector<uint8_t> bits32 = FileOf(picture, imagefile::BmpFormat::Bits32);
    // The 32-bit rows top-down: reversed, with a negative height.
    std::vector<uint8_t> topDown = bits32;
    // At 32 bits a row is 2804 bytes with no padding; the code takes the rows to start right after
    // the 54 header bytes.
    const size_t offBits = 54, rowBytes = size_t{width} * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(topDown.data() + offBits + y * rowBytes, bits32.data() + offBits + (height - 1 - y) * rowBytes,
                    rowBytes);
    Put<LONG>(topDown, 22, -height);
    // A gap of 9000 bytes between the headers and the rows.
    std::vector<uint8_t> gap(bits24.begin(), bits24.begin() + offBits);
    gap.resize(offBits + 9000);
    gap.insert(gap.end(), bits24.begin() + offBits, bits24.end());
    // The pixel offset now points past the 9000 zero bytes, at 9054.
    Put<DWORD>(gap, 10, static_cast<DWORD>(offBits + 9000));
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {{"24 bits", bits24}, {"32 bits, top-down", topDown}, {"rows after a gap", gap}};
    testsupport::TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is written to a file and read through ReadBmpFile, so the rows come from disk.
        testsupport::WriteFileBytes(dir / L"big.bmp", std::string(c.file.begin(), c.file.end()));
        ui::TBitmap read = imagefile::ReadBmpFile(dir / L"big.bmp");
        ASSERT_EQ(read.Width(), width);
        ASSERT_EQ(read.Height(), height);
        int wrong = 0;
        for (size_t i = 0; i < size_t{width} * height; ++i)
            wrong += (read.Pixels()[i] & 0xFFFFFF) != (picture.Pixels()[i] & 0xFFFFFF);
        EXPECT_EQ(wrong, 0);
    }
    // Cut short by a byte: an error naming the file, before any picture is made.
    testsupport::WriteFileBytes(dir / L"cut.bmp", std::string(bits24.begin(), bits24.end() - 1));
    // One byte short leaves the last row incomplete.
    try {
        imagefile::ReadBmpFile(dir / L"cut.bmp");
        ADD_FAILURE() << "no error";
    } catch (const ui::Exception& e) {
        EXPECT_NE(e.Message().find(L"cut.bmp"), std::wstring::npos);
    }
}

namespace {

// An RLE8 file of the size given, with a palette of black and white and the codes given.
std::vector<uint8_t> Rle8File(int width, int height, const std::vector<uint8_t>& codes) {
    // File header 14, info header 40 and two palette entries of 4 bytes: the codes start at 62.
    const DWORD offBits = 14 + 40 + 2 * 4;
    std::vector<uint8_t> file(offBits);
    Put<WORD>(file, 0, 0x4D42);
    Put<DWORD>(file, 2, static_cast<DWORD>(offBits + codes.size()));
    Put<DWORD>(file, 10, offBits);
    Put<DWORD>(file, 14, 40);
    Put<LONG>(file, 18, width);
    Put<LONG>(file, 22, height);
    Put<WORD>(file, 26, 1);
    Put<WORD>(file, 28, 8);
    Put<DWORD>(file, 30, BI_RLE8);
    // Two colours used: entry 0 stays zero (black), and entry 1, at offset 58, is white.
    Put<DWORD>(file, 46, 2);
    Put<DWORD>(file, 58, 0xFFFFFF);
    file.insert(file.end(), codes.begin(), codes.end());
    return file;
}

}  // namespace

// Codes that would draw past the picture are damage; the platform would clip them and show
// the rows they left undrawn.
TEST(BmpFile, RleCodesThatRunPastThePictureAreErrors) {
    // shown means the codes must decode to a picture whose bottom row starts white; otherwise they
    // must fail naming the file. In RLE8, a count and an index make a run, 0 then 0 ends a row, 0
    // then 1 ends the bitmap, and 0 then 2 moves by the next two bytes. In the move to the end of
    // the last row, four pixels leave x at 4 in row 0, and the move of 0, 2 goes to x 4 of row 2,
    // still inside. The move past the right edge goes 5 right from x 0.
    struct Case {
        const char* name;
        std::vector<uint8_t> codes;
        bool shown;
    } cases[] = {
        {"runs filling every row", {4, 1, 0, 0, 4, 1, 0, 0, 4, 1, 0, 1}, true},
        {"a move to the end of the last row", {4, 1, 0, 2, 0, 2, 0, 1}, true},
        {"no end-of-bitmap code", {4, 1, 0, 0}, true},
        {"a run past the end of its row", {5, 1, 0, 1}, false},
        {"pixels as they are past the end of their row", {2, 1, 0, 3, 1, 1, 1, 0, 0, 1}, false},
        {"a run below the last row", {0, 0, 0, 0, 0, 0, 1, 1, 0, 1}, false},
        {"a move below the picture", {0, 2, 0, 4, 0, 1}, false},
        {"a move past the right edge", {0, 2, 5, 0, 0, 1}, false},
    };
    for (const Case& c : cases) {
        try {
            // 4 x 3: each row holds four pixels.
            const ui::TBitmap read = imagefile::DecodeBmp(Rle8File(4, 3, c.codes), L"rle.bmp");
            EXPECT_TRUE(c.shown) << c.name;
            EXPECT_EQ(read.Pixel(0, 2), 0xFFFFFFu) << c.name;  // the first row of the file is the bottom one
        } catch (const ui::Exception& e) {
            EXPECT_FALSE(c.shown) << c.name;
            EXPECT_NE(e.Message().find(L"rle.bmp"), std::wstring::npos) << c.name;
        }
    }
}
