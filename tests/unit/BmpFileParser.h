/*
 * Parses a BMP file into its header fields, colour table and pixels expanded to RGB, top row
 * first, for tests to check what the writers wrote. ParseBmp reads the headers at fixed offsets,
 * then the bit-field masks and colour table after the info header, then each row through its
 * padded stride. A read past the end throws std::out_of_range from string::at. A wrong signature,
 * headers overlapping the pixels or a short pixel area throw std::runtime_error.
 */
#pragma once
// A small BMP reader of the tests' own, independent of the writers: it reads the headers
// field by field from the bytes and expands every pixel to RGB.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace testbmp {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

struct BmpFile {
    uint32_t fileSize = 0;
    uint32_t pixelOffset = 0;
    uint32_t infoSize = 0;
    int32_t width = 0;
    int32_t height = 0;  // as stored; positive means rows from the bottom
    int bitCount = 0;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    std::vector<uint32_t> masks;  // red, green, blue when compression is 3 (bit fields)
    std::vector<Rgb> table;
    std::vector<Rgb> pixels;   // top row first
    std::vector<int> indices;  // table index of each pixel, top row first (depths <= 8)

    // No bounds check: x must be below width and y below the row count.
    Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline uint32_t U16(const std::string& b, size_t at) {
    // Little-endian; at() throws std::out_of_range when the bytes run out.
    return static_cast<uint8_t>(b.at(at)) | static_cast<uint8_t>(b.at(at + 1)) << 8;
}
inline uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

// Scales a masked field to 0..255. With mask 0x7C00 the shift is 10 and max is 31, so a field of
// 31 gives 255 and 16 gives 16 * 255 / 31 = 131. A zero mask gives 0.
inline int Expand(uint32_t value, uint32_t mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!(mask >> shift & 1)) ++shift;
    uint32_t max = mask >> shift;
    return static_cast<int>(((value & mask) >> shift) * 255 / max);
}

inline BmpFile ParseBmp(const std::string& bytes) {
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') throw std::runtime_error("not a BMP file");
    BmpFile f;
    f.fileSize = U32(bytes, 2);
    f.pixelOffset = U32(bytes, 10);
    f.infoSize = U32(bytes, 14);
    f.width = static_cast<int32_t>(U32(bytes, 18));
    f.height = static_cast<int32_t>(U32(bytes, 22));
    f.bitCount = static_cast<int>(U16(bytes, 28));
    f.compression = U32(bytes, 30);
    f.colorsUsed = U32(bytes, 46);
    // The masks and the table follow the info header, whose size the file states.
    size_t at = 14 + f.infoSize;
    if (f.compression == 3) {
        for (int i = 0; i < 3; ++i, at += 4) f.masks.push_back(U32(bytes, at));
    }
    if (f.bitCount <= 8) {
        // colorsUsed 0 means the full table for the depth, for example 256 entries at 8 bits.
        uint32_t count = f.colorsUsed ? f.colorsUsed : 1u << f.bitCount;
        // Entries are stored blue, green, red, then a reserved byte.
        for (uint32_t i = 0; i < count; ++i, at += 4)
            f.table.push_back({static_cast<uint8_t>(bytes.at(at + 2)), static_cast<uint8_t>(bytes.at(at + 1)),
                               static_cast<uint8_t>(bytes.at(at))});
    }
    if (at > f.pixelOffset) throw std::runtime_error("pixels overlap the headers");

    int rows = f.height < 0 ? -f.height : f.height;
    // Rows are padded to whole 32-bit words: 13 pixels at 24 bits are 312 bits, and (312 + 31) /
    // 32 * 4 = 40 bytes.
    size_t stride = (static_cast<size_t>(f.width) * f.bitCount + 31) / 32 * 4;
    if (f.pixelOffset + stride * rows > bytes.size()) throw std::runtime_error("file too short");
    for (int y = 0; y < rows; ++y) {
        // A positive height stores the bottom row first, so top row y comes from stored row rows -
        // 1 - y.
        size_t row = f.pixelOffset + stride * (f.height < 0 ? y : rows - 1 - y);
        for (int x = 0; x < f.width; ++x) {
            if (f.bitCount <= 8) {
                size_t bit = static_cast<size_t>(x) * f.bitCount;
                int byte = static_cast<uint8_t>(bytes[row + bit / 8]);
                // Pixels fill each byte from the high bits down. At 1 bit, x = 3 is bit 3 of byte
                // 0, so the byte is shifted right by 8 - 1 - 3 = 4 and masked to one bit.
                int index = byte >> (8 - f.bitCount - bit % 8) & ((1 << f.bitCount) - 1);
                f.indices.push_back(index);
                f.pixels.push_back(f.table.at(static_cast<size_t>(index)));
            } else if (f.bitCount == 16) {
                uint32_t v = U16(bytes, row + x * 2);
                const std::vector<uint32_t> m =
                    f.masks.empty() ? std::vector<uint32_t>{0x7C00, 0x03E0, 0x001F} : f.masks;
                f.pixels.push_back({Expand(v, m[0]), Expand(v, m[1]), Expand(v, m[2])});
            } else {
                // 24 and 32 bits store blue, green, red; the fourth byte at 32 bits is not read.
                size_t p = row + static_cast<size_t>(x) * (f.bitCount / 8);
                f.pixels.push_back({static_cast<uint8_t>(bytes[p + 2]), static_cast<uint8_t>(bytes[p + 1]),
                                    static_cast<uint8_t>(bytes[p])});
            }
        }
    }
    return f;
}

}  // namespace testbmp
