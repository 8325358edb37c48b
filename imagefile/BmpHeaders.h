#pragma once
// The headers of Windows bitmap files as the format lays them out: little-endian, with no
// padding between fields. Read and written with memcpy, so they need no alignment.
#include <cstddef>
#include <cstdint>

namespace imagefile {

// "BM", the file's size, two reserved words and where the rows start (at byte 10).
constexpr size_t kBmpFileHeaderSize = 14;
constexpr size_t kBmpRowsOffsetAt = 10;
constexpr uint16_t kBmpSignature = 0x4D42;  // "BM"

// The old (OS/2) header; its colour table holds three bytes an entry.
struct BmpCoreHeader {
    uint32_t size;
    uint16_t width;
    uint16_t height;
    uint16_t planes;
    uint16_t bitCount;
};
static_assert(sizeof(BmpCoreHeader) == 12);

// The Windows header; later versions add fields after these.
struct BmpInfoHeader {
    uint32_t size;
    int32_t width;
    int32_t height;  // negative: rows from the top
    uint16_t planes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t sizeImage;
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t clrUsed;
    uint32_t clrImportant;
};
static_assert(sizeof(BmpInfoHeader) == 40);

enum BmpCompression : uint32_t { kBmpRgb = 0, kBmpRle8 = 1, kBmpRle4 = 2, kBmpBitFields = 3 };

// A colour table entry of the Windows header.
struct BmpColour {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t reserved;
};
static_assert(sizeof(BmpColour) == 4);
constexpr size_t kBmpCoreColourSize = 3;
// The red, green and blue masks of kBmpBitFields, after a header too short to hold them.
constexpr size_t kBmpMasksSize = 3 * sizeof(uint32_t);
// The first header long enough to hold the masks itself.
constexpr size_t kBmpHeaderWithMasks = sizeof(BmpInfoHeader) + kBmpMasksSize;

// Rows are padded to whole 32-bit words.
constexpr size_t BmpRowBytes(int width, int bitCount) {
    return (static_cast<size_t>(width) * static_cast<size_t>(bitCount) + 31) / 32 * 4;
}

}  // namespace imagefile
