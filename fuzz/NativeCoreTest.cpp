// What only the sanitizer build can show: the bitmap reader hands the platform no byte beyond
// what it holds. The platform's stand-in here reads all that the platform would read, so a
// header whose counts reach past the file fails under AddressSanitizer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "imagefile/BmpFile.h"
#include "imagefile/BmpHeaders.h"

namespace {

using imagefile::BmpInfoHeader;

// A 2 x 2 bitmap file: the header (`headerSize` bytes, the fields of a plain one set), the
// `masks` and `tableEntries` colours the file holds, and zero rows.
std::vector<uint8_t> BitmapFile(size_t headerSize, uint16_t bitCount, uint32_t compression, uint32_t clrUsed,
                                size_t tableEntries, bool masks) {
    BmpInfoHeader header{};
    header.size = static_cast<uint32_t>(headerSize);
    header.width = 2;
    header.height = 2;
    header.planes = 1;
    header.bitCount = bitCount;
    header.compression = compression;
    header.clrUsed = clrUsed;
    std::vector<uint8_t> info(headerSize);
    std::memcpy(info.data(), &header, sizeof(header));
    if (masks) {
        const uint32_t fields[3] = {0xF800, 0x07E0, 0x001F};
        const size_t at = std::max(headerSize, imagefile::kBmpHeaderWithMasks) - imagefile::kBmpMasksSize;
        info.resize(std::max(info.size(), at + sizeof(fields)));
        std::memcpy(info.data() + at, fields, sizeof(fields));
    }
    info.resize(info.size() + tableEntries * sizeof(imagefile::BmpColour), 0x80);
    const size_t offBits = imagefile::kBmpFileHeaderSize + info.size();
    std::vector<uint8_t> file(offBits + imagefile::BmpRowBytes(2, bitCount) * 2);
    const uint16_t signature = imagefile::kBmpSignature;
    const auto size = static_cast<uint32_t>(file.size()), start = static_cast<uint32_t>(offBits);
    std::memcpy(file.data(), &signature, 2);
    std::memcpy(file.data() + 2, &size, 4);
    std::memcpy(file.data() + imagefile::kBmpRowsOffsetAt, &start, 4);
    std::memcpy(file.data() + imagefile::kBmpFileHeaderSize, info.data(), info.size());
    return file;
}

TEST(BitmapToThePlatform, HeadersWhoseCountsReachPastTheFileHandOnlyWhatItHolds) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"4 bits, 200 colours counted, 16 there", BitmapFile(40, 4, imagefile::kBmpRgb, 200, 16, false)},
        {"8 bits, 1000 colours counted, 256 there", BitmapFile(40, 8, imagefile::kBmpRgb, 1000, 256, false)},
        {"1 bit, 2 colours there, none counted", BitmapFile(40, 1, imagefile::kBmpRgb, 0, 2, false)},
        {"16 bits, 300 colours counted, none there", BitmapFile(40, 16, imagefile::kBmpRgb, 300, 0, false)},
        {"16-bit masks after a plain header, 300 colours counted",
         BitmapFile(40, 16, imagefile::kBmpBitFields, 300, 0, true)},
        {"32-bit masks inside a 56-byte header", BitmapFile(56, 32, imagefile::kBmpBitFields, 0, 0, true)},
        {"masks across the end of a 44-byte header", BitmapFile(44, 16, imagefile::kBmpBitFields, 0, 0, true)},
    };
    for (const Case& c : cases) {
        ui::TBitmap picture = imagefile::DecodeBmp(c.file, L"x.bmp");
        EXPECT_EQ(picture.Width(), 2) << c.name;
        EXPECT_EQ(picture.Height(), 2) << c.name;
    }
}

}  // namespace
