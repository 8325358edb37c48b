#include "imagefile/BmpWriter.h"

#include <tmmintrin.h>

#include <cstring>
#include <vector>

#include "imagefile/BmpWriterPalette.h"
#include "ui/Exception.h"
#include "ui/FileIO.h"

namespace imagefile {

namespace {

struct PixelLayout {
    WORD bitCount;
    DWORD compression;
    std::vector<RGBQUAD> table;  // empty for the direct-colour depths
    std::vector<DWORD> masks;    // red, green, blue for BI_BITFIELDS
};

size_t RowBytes(int width, int bitCount) { return (static_cast<size_t>(width) * bitCount + 31) / 32 * 4; }

RGBQUAD Quad(BYTE r, BYTE g, BYTE b) { return RGBQUAD{b, g, r, 0}; }

std::vector<RGBQUAD> PaletteQuads(HPALETTE palette, const std::vector<int>& entries) {
    std::vector<RGBQUAD> quads;
    for (int index : entries) {
        PALETTEENTRY e{};
        ::GetPaletteEntries(palette, static_cast<UINT>(index), 1, &e);
        quads.push_back(Quad(e.peRed, e.peGreen, e.peBlue));
    }
    return quads;
}

// The 16 colours of the system palette: the first and last eight of its 20 static colours.
std::vector<RGBQUAD> SystemColours16() {
    auto palette = static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE));
    return PaletteQuads(palette, {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 16, 17, 18, 19});
}

std::vector<RGBQUAD> HalftoneColours() {
    ui::WindowDC screen(nullptr);
    ui::UniquePalette palette(::CreateHalftonePalette(screen.get()));
    if (!palette) throw ui::Exception(L"ハーフトーンパレットを作成できません");
    int count = ::GetPaletteEntries(palette.get(), 0, 0, nullptr);
    std::vector<int> entries;
    for (int i = 0; i < count && i < 256; ++i) entries.push_back(i);
    return PaletteQuads(palette.get(), entries);
}

PixelLayout LayoutOf(BmpFormat format) {
    switch (format) {
        case BmpFormat::Bits1:
            return {1, BI_RGB, {Quad(0, 0, 0), Quad(255, 255, 255)}, {}};
        case BmpFormat::Bits4:
            return {4, BI_RGB, SystemColours16(), {}};
        case BmpFormat::Bits8:
            return {8, BI_RGB, HalftoneColours(), {}};
        case BmpFormat::Bits15:
            return {16, BI_RGB, {}, {}};
        case BmpFormat::Bits16:
            return {16, BI_BITFIELDS, {}, {0xF800, 0x07E0, 0x001F}};
        case BmpFormat::Bits24:
            return {24, BI_RGB, {}, {}};
        case BmpFormat::Bits32:
            return {32, BI_RGB, {}, {}};
    }
    throw ui::Exception(L"不明なビットマップ形式です");
}

// The file header, the info header, the masks and the colour table, in file order.
std::vector<uint8_t> Headers(int width, int height, const PixelLayout& layout) {
    if (width <= 0 || height <= 0) throw ui::Exception(L"空の画像は保存できません");
    uint64_t headerBytes = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + layout.masks.size() * sizeof(DWORD) +
                           layout.table.size() * sizeof(RGBQUAD);
    uint64_t imageBytes = static_cast<uint64_t>(RowBytes(width, layout.bitCount)) * height;
    if (headerBytes + imageBytes > 0xFFFFFFFFu) throw ui::Exception(L"画像が大きすぎて BMP ファイルにできません");

    BITMAPFILEHEADER fileHeader{};
    fileHeader.bfType = 0x4D42;  // "BM"
    fileHeader.bfSize = static_cast<DWORD>(headerBytes + imageBytes);
    fileHeader.bfOffBits = static_cast<DWORD>(headerBytes);
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;  // positive: rows from the bottom, as every reader expects
    info.biPlanes = 1;
    info.biBitCount = layout.bitCount;
    info.biCompression = layout.compression;
    info.biSizeImage = static_cast<DWORD>(imageBytes);
    info.biClrUsed = static_cast<DWORD>(layout.table.size());
    std::vector<uint8_t> bytes(static_cast<size_t>(headerBytes));
    uint8_t* at = bytes.data();
    auto put = [&at](const void* data, size_t size) {
        if (size) std::memcpy(at, data, size);
        at += size;
    };
    put(&fileHeader, sizeof(fileHeader));
    put(&info, sizeof(info));
    put(layout.masks.data(), layout.masks.size() * sizeof(DWORD));
    put(layout.table.data(), layout.table.size() * sizeof(RGBQUAD));
    return bytes;
}

template <typename ConvertRow>
void WriteRows(ui::TFileWriter& file, const ui::TBitmap& picture, const PixelLayout& layout, ConvertRow convert) {
    std::vector<uint8_t> headers = Headers(picture.Width(), picture.Height(), layout);
    size_t rowBytes = RowBytes(picture.Width(), layout.bitCount);
    file.Write(headers.data(), headers.size());
    for (int y = picture.Height() - 1; y >= 0; --y) {
        uint8_t* out = file.Reserve(rowBytes);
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
    for (; x + 6 <= width; x += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 3), _mm_shuffle_epi8(p, dropFourth));
    }
    Convert24Scalar(in + x, out + x * 3, width - x);
}

void Convert24(const uint32_t* in, uint8_t* out, int width) {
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
        auto v = static_cast<uint16_t>(((p >> 19) & 0x1F) << RedShift |
                                       ((p >> (16 - GreenBits)) & ((1 << GreenBits) - 1)) << 5 | ((p >> 3) & 0x1F));
        std::memcpy(out + x * 2, &v, 2);
    }
}

// Depths with a colour table: each pixel becomes the index of its nearest table colour.
void WriteIndexedFile(ui::TFileWriter& file, const ui::TBitmap& picture, const PixelLayout& layout) {
    if (layout.bitCount == 1) return WriteRows(file, picture, layout, BlackWhiteBits);
    TNearestColour& nearest = NearestColourFor(layout.table);
    if (layout.bitCount == 8) {
        return WriteRows(file, picture, layout,
                         [&](const uint32_t* in, uint8_t* out, int width) { nearest.Indices(in, out, width); });
    }
    std::vector<uint8_t> indices(static_cast<size_t>(picture.Width()));
    WriteRows(file, picture, layout, [&](const uint32_t* in, uint8_t* out, int width) {
        nearest.Indices(in, indices.data(), width);
        PackNibbles(indices.data(), out, width);
    });
}

}  // namespace

bool IsBmpFormat(int value) {
    return value >= static_cast<int>(BmpFormat::Bits1) && value <= static_cast<int>(BmpFormat::Bits32);
}

void WriteBmpFile(ui::TFileWriter& file, const ui::TBitmap& picture, BmpFormat format) {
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
    if (image.stride != RowBytes(image.width, 8) || image.indices.size() < image.stride * image.height ||
        image.grayLevels.empty() || image.grayLevels.size() > 256)
        throw ui::Exception(L"グレースケール画像が不正です");
    PixelLayout layout{8, BI_RGB, {}, {}};
    for (uint8_t level : image.grayLevels) layout.table.push_back(Quad(level, level, level));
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
