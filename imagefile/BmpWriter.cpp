/*
 * Turns a ui::TBitmap into Windows bitmap file bytes at a chosen depth, and writes 8-bit gray
 * images with their own table. WriteBmpFile gets the header layout from LayoutOf, then hands a
 * per-depth row converter to WriteRows, which writes the bytes from Headers and then fills one
 * reserved, padded file row per picture row, bottom row first. The palette depths map pixels
 * through the shared TNearestColour of their table, and the gray writer copies its stored index
 * rows directly. The path overloads call Commit only when writing returned without throwing.
 */
#include "imagefile/BmpWriter.h"

#include <tmmintrin.h>

#include <cstring>
#include <vector>

#include "imagefile/BmpHeaders.h"
#include "imagefile/BmpWriterPalette.h"
#include "imagefile/SystemPalettes.h"
#include "ui/Exception.h"
#include "ui/FileBytes.h"

namespace imagefile {

namespace {

// Everything the headers need for one depth; masks is non-empty only for Bits16, and its three
// words go straight after the info header.
struct PixelLayout {
    uint16_t bitCount;
    uint32_t compression;
    std::vector<BmpColour> table;  // empty for the direct-colour depths
    std::vector<uint32_t> masks;   // red, green, blue for kBmpBitFields
};

size_t RowBytes(int width, int bitCount) { return BmpRowBytes(width, bitCount); }

BmpColour Colour(uint8_t r, uint8_t g, uint8_t b) { return BmpColour{b, g, r, 0}; }

// Bits15 is 16 bits under kBmpRgb, the format's default 5-5-5 layout; Bits16 gives its 5-6-5
// layout through masks. The throw after the switch is reached only by a value outside the
// enumeration.
PixelLayout LayoutOf(BmpFormat format) {
    switch (format) {
        case BmpFormat::Bits1:
            return {1, kBmpRgb, {Colour(0, 0, 0), Colour(255, 255, 255)}, {}};
        case BmpFormat::Bits4:
            return {4, kBmpRgb, SystemColours16(), {}};
        case BmpFormat::Bits8:
            return {8, kBmpRgb, HalftoneColours(), {}};
        case BmpFormat::Bits15:
            return {16, kBmpRgb, {}, {}};
        case BmpFormat::Bits16:
            return {16, kBmpBitFields, {}, {0xF800, 0x07E0, 0x001F}};
        case BmpFormat::Bits24:
            return {24, kBmpRgb, {}, {}};
        case BmpFormat::Bits32:
            return {32, kBmpRgb, {}, {}};
    }
    throw ui::Exception(L"不明なビットマップ形式です");
}

// The file header, the info header, the masks and the colour table, in file order.
std::vector<uint8_t> Headers(int width, int height, const PixelLayout& layout) {
    if (width <= 0 || height <= 0) throw ui::Exception(L"空の画像は保存できません");
    // Sizes are summed in 64 bits so the 32-bit limit test cannot wrap. Example: 100 x 50 at 24
    // bits gives rows of (2400 + 31) / 32 * 4 = 300 bytes, 15000 image bytes, 54 header bytes and
    // a 15054-byte file.
    uint64_t headerBytes = kBmpFileHeaderSize + sizeof(BmpInfoHeader) + layout.masks.size() * sizeof(uint32_t) +
                           layout.table.size() * sizeof(BmpColour);
    uint64_t imageBytes = static_cast<uint64_t>(RowBytes(width, layout.bitCount)) * height;
    if (headerBytes + imageBytes > 0xFFFFFFFFu) throw ui::Exception(L"画像が大きすぎて BMP ファイルにできません");

    BmpInfoHeader info{};
    info.size = sizeof(info);
    info.width = width;
    info.height = height;  // positive: rows from the bottom, as every reader expects
    info.planes = 1;
    info.bitCount = layout.bitCount;
    info.compression = layout.compression;
    info.sizeImage = static_cast<uint32_t>(imageBytes);
    info.clrUsed = static_cast<uint32_t>(layout.table.size());
    std::vector<uint8_t> bytes(static_cast<size_t>(headerBytes));
    uint8_t* at = bytes.data();
    auto put = [&at](const void* data, size_t size) {
        if (size) std::memcpy(at, data, size);
        at += size;
    };
    // "BM", the file's size, two reserved words and where the rows start.
    const uint16_t signature = kBmpSignature;
    // The rows start right after the masks and colour table, so their offset is the header size.
    const auto fileSize = static_cast<uint32_t>(headerBytes + imageBytes), rowsAt = static_cast<uint32_t>(headerBytes);
    const uint32_t reserved = 0;
    put(&signature, sizeof(signature));
    put(&fileSize, sizeof(fileSize));
    put(&reserved, sizeof(reserved));
    put(&rowsAt, sizeof(rowsAt));
    put(&info, sizeof(info));
    put(layout.masks.data(), layout.masks.size() * sizeof(uint32_t));
    put(layout.table.data(), layout.table.size() * sizeof(BmpColour));
    return bytes;
}

template <typename ConvertRow>
void WriteRows(ui::TFileWriter& file, const ui::TBitmap& picture, const PixelLayout& layout, ConvertRow convert) {
    std::vector<uint8_t> headers = Headers(picture.Width(), picture.Height(), layout);
    size_t rowBytes = RowBytes(picture.Width(), layout.bitCount);
    file.Write(headers.data(), headers.size());
    // Rows go out bottom first, matching the positive height written in the header.
    for (int y = picture.Height() - 1; y >= 0; --y) {
        uint8_t* out = file.Reserve(rowBytes);
        // Pad bytes fit in the row's last 4-byte word, which is zeroed before the converter fills
        // the pixel bytes, so any pixel bytes there are written over afterwards. Example: width 1
        // at 24 bits has a 4-byte row, pixel bytes 0 to 2 and one pad byte.
        std::memset(out + rowBytes - 4, 0, 4);  // padding
        convert(picture.Pixels() + static_cast<size_t>(y) * picture.Width(), out, picture.Width());
    }
}

void Convert32(const uint32_t* in, uint8_t* out, int width) {
    for (int x = 0; x < width; ++x) {
        uint32_t p = in[x] & 0xFFFFFF;  // the fourth byte is reserved and written as 0
        std::memcpy(out + x * 4, &p, 4);
    }
}

void Convert24Scalar(const uint32_t* in, uint8_t* out, int width) {
    for (int x = 0; x < width; ++x) {
        uint32_t p = in[x];
        out[0] = static_cast<uint8_t>(p);
        out[1] = static_cast<uint8_t>(p >> 8);
        out[2] = static_cast<uint8_t>(p >> 16);
        out += 3;
    }
}

// Four pixels per shuffle, each 16-byte store overlapping the next by four bytes; the
// last pixels, whose store would run past the row, go the scalar way.
__attribute__((target("ssse3"))) void Convert24Ssse3(const uint32_t* in, uint8_t* out, int width) {
    const __m128i dropFourth = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int x = 0;
    // Each store writes 16 bytes from out + 3x; x + 6 <= width keeps that inside the row's pixel
    // bytes, and the last four bytes of each store are zeros that the next store or the scalar
    // tail covers. Example: width 9 stores once at x = 0, and the scalar loop does pixels 4 to 8.
    for (; x + 6 <= width; x += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 3), _mm_shuffle_epi8(p, dropFourth));
    }
    Convert24Scalar(in + x, out + x * 3, width - x);
}

void Convert24(const uint32_t* in, uint8_t* out, int width) {
    // The processor is asked once, on the first call.
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3)
        Convert24Ssse3(in, out, width);
    else
        Convert24Scalar(in, out, width);
}

template <int RedShift, int GreenBits>
void Convert16(const uint32_t* in, uint8_t* out, int width) {
    for (int x = 0; x < width; ++x) {
        uint32_t p = in[x];
        // Red, green and blue keep their top 5, GreenBits and 5 bits. Example for 5-6-5 and pixel
        // 0x00FF8040: red 31 << 11 = 0xF800, green 32 << 5 = 0x400, blue 8, so 0xFC08.
        auto v = static_cast<uint16_t>(((p >> 19) & 0x1F) << RedShift |
                                       ((p >> (16 - GreenBits)) & ((1 << GreenBits) - 1)) << 5 | ((p >> 3) & 0x1F));
        std::memcpy(out + x * 2, &v, 2);
    }
}

// Depths with a colour table: each pixel becomes the index of its nearest table colour.
void WriteIndexedFile(ui::TFileWriter& file, const ui::TBitmap& picture, const PixelLayout& layout) {
    // The 1-bit path decides by brightness alone and never consults the table, so it depends on
    // LayoutOf giving black at index 0 and white at index 1.
    if (layout.bitCount == 1) return WriteRows(file, picture, layout, BlackWhiteBits);
    TNearestColour& nearest = NearestColourFor(layout.table);
    if (layout.bitCount == 8) {
        return WriteRows(file, picture, layout,
                         [&](const uint32_t* in, uint8_t* out, int width) { nearest.Indices(in, out, width); });
    }
    // The 4-bit path finds one byte per pixel in a buffer reused for every row, then packs pairs
    // into the reserved row.
    std::vector<uint8_t> indices(static_cast<size_t>(picture.Width()));
    WriteRows(file, picture, layout, [&](const uint32_t* in, uint8_t* out, int width) {
        nearest.Indices(in, indices.data(), width);
        PackNibbles(indices.data(), out, width);
    });
}

}  // namespace

bool IsBmpFormat(int value) {
    // Accepts exactly the values from Bits1 to Bits32.
    return value >= static_cast<int>(BmpFormat::Bits1) && value <= static_cast<int>(BmpFormat::Bits32);
}

void WriteBmpFile(ui::TFileWriter& file, const ui::TBitmap& picture, BmpFormat format) {
    // Rejected here before any header or row is written to the file.
    if (picture.Empty()) throw ui::Exception(L"空の画像は保存できません");
    PixelLayout layout = LayoutOf(format);
    switch (format) {
        case BmpFormat::Bits1:
        case BmpFormat::Bits4:
        case BmpFormat::Bits8:
            WriteIndexedFile(file, picture, layout);
            break;
        case BmpFormat::Bits15:
            WriteRows(file, picture, layout, Convert16<10, 5>);
            break;
        case BmpFormat::Bits16:
            WriteRows(file, picture, layout, Convert16<11, 6>);
            break;
        case BmpFormat::Bits24:
            WriteRows(file, picture, layout, Convert24);
            break;
        case BmpFormat::Bits32:
            WriteRows(file, picture, layout, Convert32);
            break;
    }
}

void WriteGrayBmpFile(ui::TFileWriter& file, const TGrayImage& image) {
    // The stride must equal the padded 8-bit row size, because each stored row, padding included,
    // is written unchanged; example: width 10 needs stride 12. One to 256 levels, since each index
    // is one byte.
    if (image.stride != RowBytes(image.width, 8) || image.indices.size() < image.stride * image.height ||
        image.grayLevels.empty() || image.grayLevels.size() > 256)
        throw ui::Exception(L"グレースケール画像が不正です");
    PixelLayout layout{8, kBmpRgb, {}, {}};
    for (uint8_t level : image.grayLevels) layout.table.push_back(Colour(level, level, level));
    std::vector<uint8_t> headers = Headers(image.width, image.height, layout);
    file.Write(headers.data(), headers.size());
    for (int y = image.height - 1; y >= 0; --y) file.Write(image.indices.data() + y * image.stride, image.stride);
}

void WriteBmpFile(const std::wstring& path, const ui::TBitmap& picture, BmpFormat format) {
    ui::TFileWriter file(path);
    WriteBmpFile(file, picture, format);
    file.Commit();
}

void WriteGrayBmpFile(const std::wstring& path, const TGrayImage& image) {
    ui::TFileWriter file(path);
    WriteGrayBmpFile(file, image);
    file.Commit();
}

}  // namespace imagefile
