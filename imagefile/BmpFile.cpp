#include "imagefile/BmpFile.h"

#include <tmmintrin.h>

#include <algorithm>
#include <cstring>

#include "imagefile/BmpHeaders.h"
#include "ui/Exception.h"
#include "ui/FileBytes.h"

namespace imagefile {

namespace {

constexpr size_t kFileHeaderSize = kBmpFileHeaderSize;
// The most rows compressed data can cover: a 4-byte delta code skips 255 rows.
constexpr unsigned long long kMaxRowsPerCompressedByte = 64;

[[noreturn]] void NotABitmap(const std::wstring& name) {
    throw Exception(L"ファイル " + name + L" はビットマップとして読めません");
}

// The bytes of a file, checked before anything is read at an offset.
struct Bytes {
    const uint8_t* data;
    size_t size;
};

template <typename T>
T ReadAt(Bytes file, size_t offset) {
    T value;
    std::memcpy(&value, file.data + offset, sizeof(T));
    return value;
}

// What the headers say, in one shape for the old (OS/2) header and the Windows ones.
struct Layout {
    int width = 0;
    int height = 0;  // negative: rows from the top
    int bitCount = 0;
    uint32_t compression = kBmpRgb;
    size_t tableEntries = 0;
    size_t tableEntrySize = sizeof(BmpColour);
    size_t infoEnd = 0;  // end of the header, masks and colour table in the file
    size_t headerSize = 0;
};

Layout ReadLayout(Bytes file, const std::wstring& name) {
    if (file.size < kFileHeaderSize + sizeof(BmpCoreHeader)) NotABitmap(name);
    if (ReadAt<uint16_t>(file, 0) != kBmpSignature) NotABitmap(name);
    auto headerSize = static_cast<size_t>(ReadAt<uint32_t>(file, kFileHeaderSize));
    Layout layout;
    size_t masks = 0;
    if (headerSize == sizeof(BmpCoreHeader)) {
        auto core = ReadAt<BmpCoreHeader>(file, kFileHeaderSize);
        layout.width = core.width;
        layout.height = core.height;
        layout.bitCount = core.bitCount;
        layout.tableEntrySize = kBmpCoreColourSize;
        if (core.planes != 1) NotABitmap(name);
    } else {
        if (headerSize < sizeof(BmpInfoHeader) || headerSize > 1024 || file.size < kFileHeaderSize + headerSize)
            NotABitmap(name);
        auto info = ReadAt<BmpInfoHeader>(file, kFileHeaderSize);
        layout.width = info.width;
        layout.height = info.height;
        layout.bitCount = info.bitCount;
        layout.compression = info.compression;
        layout.tableEntries = info.clrUsed;
        if (info.planes != 1) NotABitmap(name);
        // The three masks follow the fields of a plain info header, inside the header when
        // it is long enough (52 bytes and more), after it otherwise.
        if (layout.compression == kBmpBitFields && headerSize < kBmpHeaderWithMasks)
            masks = kBmpHeaderWithMasks - headerSize;
    }
    bool knownDepth = layout.bitCount == 1 || layout.bitCount == 4 || layout.bitCount == 8 || layout.bitCount == 16 ||
                      layout.bitCount == 24 || layout.bitCount == 32;
    bool knownCompression = layout.compression == kBmpRgb || (layout.compression == kBmpRle8 && layout.bitCount == 8) ||
                            (layout.compression == kBmpRle4 && layout.bitCount == 4) ||
                            (layout.compression == kBmpBitFields && (layout.bitCount == 16 || layout.bitCount == 32));
    if (!knownDepth || !knownCompression || layout.width <= 0 || layout.height == 0 || layout.height == INT32_MIN)
        NotABitmap(name);
    size_t fullTable = layout.bitCount <= 8 ? size_t{1} << layout.bitCount : 0;
    if (layout.tableEntries == 0 || layout.tableEntries > fullTable) layout.tableEntries = fullTable;
    layout.infoEnd = kFileHeaderSize + headerSize + masks + layout.tableEntries * layout.tableEntrySize;
    layout.headerSize = headerSize;
    if (layout.infoEnd > file.size) NotABitmap(name);
    return layout;
}

bool IsCompressed(const Layout& layout) { return layout.compression == kBmpRle8 || layout.compression == kBmpRle4; }

size_t RowBytes(const Layout& layout) { return BmpRowBytes(layout.width, layout.bitCount); }

// The common files, plain rows of 24 or 32 bits, go straight into the picture; the
// platform's drawing of them costs more than reading the file.
bool IsPlainDirect(const Layout& layout) {
    return layout.headerSize >= sizeof(BmpInfoHeader) && layout.compression == kBmpRgb &&
           (layout.bitCount == 24 || layout.bitCount == 32);
}

void Expand24Scalar(const uint8_t* in, uint32_t* out, int count) {
    for (int x = 0; x < count; ++x, in += 3) out[x] = in[0] | in[1] << 8 | in[2] << 16;
}

// Four pixels per shuffle; the last ones, whose 16-byte load would run past the row, go
// the scalar way.
__attribute__((target("ssse3"))) void Expand24Ssse3(const uint8_t* in, uint32_t* out, int width) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    int x = 0;
    for (; x + 6 <= width; x += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x * 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_shuffle_epi8(p, spread));
    }
    Expand24Scalar(in + x * 3, out + x, width - x);
}

// `count` rows of the file from `firstFileRow` on, read into `in`, into their rows of the
// picture.
void CopyDirectRows(const uint8_t* in, const Layout& layout, int firstFileRow, int count, TBitmap& picture) {
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    const size_t rowBytes = RowBytes(layout);
    const int rows = picture.Height();
    for (int fileRow = firstFileRow; fileRow < firstFileRow + count; ++fileRow, in += rowBytes) {
        int y = layout.height > 0 ? rows - 1 - fileRow : fileRow;  // positive heights run from the bottom
        uint32_t* out = picture.Pixels() + static_cast<size_t>(y) * layout.width;
        if (layout.bitCount == 32)
            std::memcpy(out, in, static_cast<size_t>(layout.width) * 4);
        else if (ssse3)
            Expand24Ssse3(in, out, layout.width);
        else
            Expand24Scalar(in, out, layout.width);
    }
}

// Where the rows start, checked against the file: the data must hold every row the
// header claims (or, compressed, could at most cover).
size_t CheckedRowsOffset(Bytes head, uint64_t fileSize, const Layout& layout, const std::wstring& name) {
    auto offBits = static_cast<size_t>(ReadAt<uint32_t>(head, kBmpRowsOffsetAt));
    if (offBits < kFileHeaderSize + sizeof(BmpCoreHeader) || offBits >= fileSize) NotABitmap(name);
    const uint64_t available = fileSize - offBits;
    const uint64_t rows = layout.height < 0 ? -static_cast<int64_t>(layout.height) : layout.height;
    if (IsCompressed(layout)) {
        if (layout.height < 0) NotABitmap(name);  // compressed rows only go from the bottom
        if (rows > available * kMaxRowsPerCompressedByte) NotABitmap(name);
    } else if (rows > available / RowBytes(layout)) {
        NotABitmap(name);  // cut short
    }
    return offBits;
}

// Whether the codes of RLE data draw inside the picture: no run past the end of its row or
// below the last row, no move out of the picture. The platform would clip such codes and
// show the rows they left undrawn; they are damage. Data ending without the end-of-bitmap
// code keep what they drew.
bool RleStaysInPicture(const uint8_t* data, size_t size, const Layout& layout) {
    const unsigned width = static_cast<unsigned>(layout.width), height = static_cast<unsigned>(layout.height);
    const bool fourBits = layout.compression == kBmpRle4;
    unsigned x = 0, y = 0;
    auto drawsInside = [&](unsigned count) { return y < height && count <= width - x; };
    for (size_t at = 0; size - at >= 2;) {
        const uint8_t count = data[at], code = data[at + 1];
        at += 2;
        if (count > 0) {  // a run of one colour (two, alternating, in RLE4)
            if (!drawsInside(count)) return false;
            x += count;
        } else if (code == 0) {  // end of row
            x = 0;
            if (++y > height) return false;
        } else if (code == 1) {  // end of bitmap
            return true;
        } else if (code == 2) {  // move right and up
            if (size - at < 2) return true;
            x += data[at];
            y += data[at + 1];
            at += 2;
            if (x > width || y > height) return false;
        } else {  // `code` pixels as they are, padded to whole 16-bit words
            if (!drawsInside(code)) return false;
            x += code;
            const size_t bytes = fourBits ? (code + 1u) / 2 : code;
            at += std::min(size - at, (bytes + 1) & ~size_t{1});
        }
    }
    return true;
}

TBitmap NewPicture(const Layout& layout, const std::wstring& name) {
    const int rows = layout.height < 0 ? -layout.height : layout.height;
    TBitmap picture;
    try {
        CheckFilePictureSize(layout.width, rows);
        picture.SetSize(layout.width, rows);
    } catch (const Exception& e) {
        throw Exception(L"ファイル " + name + L": " + e.Message());
    }
    return picture;
}

// Reading in slices of about this size keeps no copy of a plain file's rows in memory.
constexpr size_t kSliceBytes = size_t{1} << 20;
// Enough for every header, colour table and mask a bitmap file can have.
constexpr size_t kHeadBytes = 4096;

}  // namespace

TBitmap DecodeBmp(const uint8_t* data, size_t size, const std::wstring& name) {
    const Bytes file{data, size};
    const Layout layout = ReadLayout(file, name);
    const size_t offBits = CheckedRowsOffset(file, file.size, layout, name);
    const size_t available = file.size - offBits;
    const int rows = layout.height < 0 ? -layout.height : layout.height;
    if (IsCompressed(layout) && !RleStaysInPicture(file.data + offBits, available, layout)) NotABitmap(name);
    TBitmap picture = NewPicture(layout, name);
    if (IsPlainDirect(layout)) {
        CopyDirectRows(file.data + offBits, layout, 0, rows, picture);
        return picture;
    }
    // The headers go to the platform as they stand in the file, bounded by what the file
    // holds: the size of compressed data, and a colour table of only the entries that
    // ReadLayout found in the file (the platform would read as many as the count says).
    std::vector<uint8_t> info(file.data + kFileHeaderSize, file.data + layout.infoEnd);
    if (layout.headerSize >= sizeof(BmpInfoHeader)) {
        BmpInfoHeader header = ReadAt<BmpInfoHeader>({info.data(), info.size()}, 0);
        header.clrUsed = static_cast<uint32_t>(layout.tableEntries);
        if (IsCompressed(layout)) header.sizeImage = static_cast<uint32_t>(available);
        std::memcpy(info.data(), &header, sizeof(header));
    }
    if (!ui::DrawDibRows(picture, info.data(), file.data + offBits)) NotABitmap(name);
    return picture;
}

TBitmap ReadBmpFile(const std::wstring& path) {
    // Read, not mapped: a file that goes away while it is read (a network or removable drive)
    // gives a read error here, where a mapped view would fault inside the decoder.
    ui::TFileReader file(path);
    std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(file.Size(), kHeadBytes)));
    file.Read(head.data(), head.size());
    const Bytes headBytes{head.data(), head.size()};
    if (head.size() == file.Size()) return DecodeBmp(head, path);
    const Layout layout = ReadLayout(headBytes, path);
    if (!IsPlainDirect(layout)) return DecodeBmp(file.ReadAll(), path);

    // Plain rows go from the file into the picture a slice at a time: a 24-megapixel file is
    // never held whole beside its picture.
    const size_t offBits = CheckedRowsOffset(headBytes, file.Size(), layout, path);
    TBitmap picture = NewPicture(layout, path);
    const size_t rowBytes = RowBytes(layout);
    const int rows = picture.Height();
    const int rowsPerSlice = static_cast<int>(std::max<size_t>(1, kSliceBytes / rowBytes));
    std::vector<uint8_t> slice(rowBytes * static_cast<size_t>(std::min(rowsPerSlice, rows)));
    file.Seek(offBits);
    for (int fileRow = 0; fileRow < rows; fileRow += rowsPerSlice) {
        const int count = std::min(rowsPerSlice, rows - fileRow);
        file.Read(slice.data(), rowBytes * count);
        CopyDirectRows(slice.data(), layout, fileRow, count, picture);
    }
    return picture;
}

}  // namespace imagefile
