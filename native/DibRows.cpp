// Where the file readers are built on their own there is no platform to draw bitmaps. This
// reads every byte the platform reads of what it is handed (the header; the masks; as many
// colour table entries as the header counts, up to 256; the rows, or as many bytes of
// compressed data as the header states), so that the sanitizers see any of them that lie
// outside what the reader handed over. The picture stays black.
#include <algorithm>
#include <cstring>

#include "imagefile/BmpHeaders.h"
#include "ui/Picture.h"

namespace ui {

namespace {

template <typename T>
T ReadAt(const uint8_t* bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof(T));
    return value;
}

uint8_t Touch(const uint8_t* bytes, size_t size) {
    uint8_t sum = 0;
    for (size_t i = 0; i < size; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
    return sum;
}

}  // namespace

bool DrawDibRows(TBitmap& picture, const uint8_t* info, const uint8_t* rows) {
    using namespace imagefile;
    const size_t headerSize = ReadAt<uint32_t>(info, 0);
    size_t infoSize = headerSize, rowBytes = 0;
    if (headerSize == sizeof(BmpCoreHeader)) {
        const auto core = ReadAt<BmpCoreHeader>(info, 0);
        if (core.bitCount <= 8) infoSize += (size_t{1} << core.bitCount) * kBmpCoreColourSize;
        rowBytes = BmpRowBytes(core.width, core.bitCount) * core.height;
    } else {
        const auto header = ReadAt<BmpInfoHeader>(info, 0);
        // The masks follow the fields of the plain header, in every header version.
        if (header.compression == kBmpBitFields) infoSize = std::max(infoSize, kBmpHeaderWithMasks);
        const size_t colours = header.clrUsed != 0 ? std::min<size_t>(header.clrUsed, 256)
                               : header.bitCount <= 8 ? size_t{1} << header.bitCount
                                                      : 0;
        infoSize += colours * sizeof(BmpColour);
        const bool compressed = header.compression == kBmpRle8 || header.compression == kBmpRle4;
        const size_t height = header.height < 0 ? 0 - static_cast<size_t>(header.height) : header.height;
        rowBytes = compressed ? header.sizeImage : BmpRowBytes(header.width, header.bitCount) * height;
    }
    volatile uint8_t seen = static_cast<uint8_t>(Touch(info, infoSize) + Touch(rows, rowBytes));
    (void)seen;
    return !picture.Empty();
}

}  // namespace ui
