#pragma once
// PNG files made by hand, byte by byte, for the tests of hostile and damaged files: chunks
// with their CRC, a header of any size and kind, image data in stored (uncompressed) deflate
// blocks.
#include <algorithm>
#include <cstdint>
#include <string>

namespace pngfixtures {

inline std::string BigEndian(uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

inline uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// Big-endian length, type, data and CRC as a PNG chunk.
inline std::string Chunk(const char* type, const std::string& data) {
    const std::string body = std::string(type, 4) + data;
    return BigEndian(static_cast<uint32_t>(data.size())) + body + BigEndian(Crc32(body));
}

inline const std::string kSignature("\x89PNG\r\n\x1A\n", 8);

inline std::string Header(uint32_t width, uint32_t height, int depth, int colourType, bool interlaced) {
    return Chunk("IHDR", BigEndian(width) + BigEndian(height) +
                             std::string{char(depth), char(colourType), 0, 0, char(interlaced)});
}

// A zlib stream holding the bytes in stored blocks, as they are.
inline std::string ZlibStored(const std::string& bytes) {
    std::string stream("\x78\x01", 2);
    size_t at = 0;
    do {
        const size_t size = std::min<size_t>(bytes.size() - at, 65535);
        const bool last = at + size == bytes.size();
        stream += char(last);
        stream += {char(size), char(size >> 8), char(~size), char(~size >> 8)};
        stream += bytes.substr(at, size);
        at += size;
    } while (at < bytes.size());
    uint32_t a = 1, b = 0;
    for (unsigned char c : bytes) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return stream + BigEndian(b << 16 | a);
}

inline std::string File(const std::string& header, const std::string& chunks) {
    return kSignature + header + chunks + Chunk("IEND", "");
}

// The file with its header's size replaced (CRC made right again).
inline std::string WithSize(const std::string& png, uint32_t width, uint32_t height) {
    std::string ihdr = png.substr(16, 13);
    for (int i = 0; i < 4; ++i) {
        ihdr[i] = static_cast<char>(width >> (24 - 8 * i));
        ihdr[4 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    return png.substr(0, 8) + Chunk("IHDR", ihdr) + png.substr(33);
}

}  // namespace pngfixtures
