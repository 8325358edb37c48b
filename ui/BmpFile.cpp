/*
 * Turns the bytes of a BMP file into a TBitmap. ReadLayout checks the file header and either the
 * OS/2 core header or a Windows info header, puts both into one Layout, and finds where the
 * header, masks and colour table end. DecodeBmp then checks the pixel offset and size and lets
 * SetDIBitsToDevice draw the file's own headers and rows into a new 32-bit picture; GDI undoes RLE
 * compression there. Every failed check, and a draw of no rows, throws the same error naming the
 * file. ReadBmpFile replaces a read failure with its own error.
 */
#include "ui/BmpFile.h"

#include <windows.h>

#include <cstring>

#include "ui/Exception.h"
#include "ui/FileIO.h"
#include "ui/Handles.h"

namespace ui {

namespace {

// The info header starts right after this 14-byte file header.
constexpr size_t kFileHeaderSize = sizeof(BITMAPFILEHEADER);

[[noreturn]] void NotABitmap(const std::wstring& name) {
    throw Exception(L"ファイル " + name + L" はビットマップとして読めません");
}

template <typename T>
T ReadAt(const std::vector<uint8_t>& file, size_t offset) {
    // memcpy allows reads at any alignment. Each call here reads only inside bounds checked before
    // it.
    T value;
    std::memcpy(&value, file.data() + offset, sizeof(T));
    return value;
}

// What the headers say, in one shape for the old (OS/2) header and the Windows ones.
struct Layout {
    int width = 0;
    int height = 0;  // negative: rows from the top
    int bitCount = 0;
    DWORD compression = BI_RGB;
    // biClrUsed as stored; ReadLayout turns 0 or an oversized count into the full table.
    size_t tableEntries = 0;
    // A core header's table uses 3-byte RGBTRIPLE entries instead.
    size_t tableEntrySize = sizeof(RGBQUAD);
    size_t infoEnd = 0;  // end of the header, masks and colour table in the file
};

Layout ReadLayout(const std::vector<uint8_t>& file, const std::wstring& name) {
    if (file.size() < kFileHeaderSize + sizeof(BITMAPCOREHEADER)) NotABitmap(name);
    if (ReadAt<WORD>(file, 0) != 0x4D42) NotABitmap(name);  // "BM"
    // A header's first DWORD is its own size, which tells the kinds apart: 12 for the core header,
    // 40 or more for the Windows ones.
    auto headerSize = static_cast<size_t>(ReadAt<DWORD>(file, kFileHeaderSize));
    Layout layout;
    size_t masks = 0;
    if (headerSize == sizeof(BITMAPCOREHEADER)) {
        auto core = ReadAt<BITMAPCOREHEADER>(file, kFileHeaderSize);
        layout.width = core.bcWidth;
        layout.height = core.bcHeight;
        layout.bitCount = core.bcBitCount;
        layout.tableEntrySize = sizeof(RGBTRIPLE);
        if (core.bcPlanes != 1) NotABitmap(name);
    } else {
        // Any size from 40 to 1024 is taken as a Windows header, of which only the first 40 bytes
        // are read. The whole header must lie inside the file.
        if (headerSize < sizeof(BITMAPINFOHEADER) || headerSize > 1024 || file.size() < kFileHeaderSize + headerSize)
            NotABitmap(name);
        auto info = ReadAt<BITMAPINFOHEADER>(file, kFileHeaderSize);
        layout.width = info.biWidth;
        layout.height = info.biHeight;
        layout.bitCount = info.biBitCount;
        layout.compression = info.biCompression;
        layout.tableEntries = info.biClrUsed;
        if (info.biPlanes != 1) NotABitmap(name);
        // A plain info header is followed by the three masks; later headers hold them.
        if (layout.compression == BI_BITFIELDS && headerSize == sizeof(BITMAPINFOHEADER)) masks = 3 * sizeof(DWORD);
    }
    // Only the standard depths pass, and RLE8, RLE4 and bitfields only with the depths they belong
    // to.
    bool knownDepth = layout.bitCount == 1 || layout.bitCount == 4 || layout.bitCount == 8 || layout.bitCount == 16 ||
                      layout.bitCount == 24 || layout.bitCount == 32;
    bool knownCompression = layout.compression == BI_RGB || (layout.compression == BI_RLE8 && layout.bitCount == 8) ||
                            (layout.compression == BI_RLE4 && layout.bitCount == 4) ||
                            (layout.compression == BI_BITFIELDS && (layout.bitCount == 16 || layout.bitCount == 32));
    // INT32_MIN is refused because its negation, needed for a top-down row count, does not fit an
    // int.
    if (!knownDepth || !knownCompression || layout.width <= 0 || layout.height == 0 || layout.height == INT32_MIN)
        NotABitmap(name);
    // At 8 bits a table holds at most 256 entries. A count of 0 or 300 becomes 256, and above 8
    // bits the count is forced to 0.
    size_t fullTable = layout.bitCount <= 8 ? size_t{1} << layout.bitCount : 0;
    if (layout.tableEntries == 0 || layout.tableEntries > fullTable) layout.tableEntries = fullTable;
    // For example, an 8-bit Windows header with a full table ends at 14 + 40 + 0 + 256·4 = 1078.
    layout.infoEnd = kFileHeaderSize + headerSize + masks + layout.tableEntries * layout.tableEntrySize;
    if (layout.infoEnd > file.size()) NotABitmap(name);
    return layout;
}

}  // namespace

TBitmap DecodeBmp(const std::vector<uint8_t>& file, const std::wstring& name) {
    Layout layout = ReadLayout(file, name);
    // bfOffBits, at offset 10 of the file header, is where the pixel data starts.
    auto offBits = static_cast<size_t>(ReadAt<DWORD>(file, 10));
    if (offBits < kFileHeaderSize + sizeof(BITMAPCOREHEADER) || offBits >= file.size()) NotABitmap(name);
    const int rows = layout.height < 0 ? -layout.height : layout.height;
    const size_t available = file.size() - offBits;
    bool compressed = layout.compression == BI_RLE8 || layout.compression == BI_RLE4;
    if (compressed && layout.height < 0) NotABitmap(name);  // compressed rows only go from the bottom
    if (!compressed) {
        // Rows are padded to four bytes: width 3 at 24 bits is 72 bits, so (72+31)/32·4 = 12
        // bytes. 64-bit arithmetic keeps width·depth·rows from overflowing.
        unsigned long long rowBytes = (static_cast<unsigned long long>(layout.width) * layout.bitCount + 31) / 32 * 4;
        if (rowBytes * static_cast<unsigned long long>(rows) > available) NotABitmap(name);  // cut short
    }

    // The picture always has positive rows; SetDIBitsToDevice orders the file's rows by the sign
    // of its own height.
    TBitmap picture(layout.width, rows);
    // The headers go to the platform as they stand in the file, the size of the
    // compressed data bounded by what the file holds.
    std::vector<uint8_t> info(file.begin() + kFileHeaderSize,
                              file.begin() + static_cast<std::ptrdiff_t>(layout.infoEnd));
    if (compressed) {
        // This is reached only with a Windows header, since a core header always leaves
        // compression at BI_RGB. So the copy holds at least 40 bytes to patch.
        auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
        header->biSizeImage = static_cast<DWORD>(available);
    }
    UniqueDC dc(::CreateCompatibleDC(nullptr));
    SelectObjectScope select(dc.get(), picture.Handle());
    int drawn = ::SetDIBitsToDevice(dc.get(), 0, 0, static_cast<DWORD>(layout.width), static_cast<DWORD>(rows), 0, 0, 0,
                                    static_cast<UINT>(rows), file.data() + offBits,
                                    reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
    ::GdiFlush();
    // A draw that reports no rows fails the decode like any bad header.
    if (drawn <= 0) NotABitmap(name);
    return picture;
}

TBitmap ReadBmpFile(const std::wstring& path) {
    std::vector<uint8_t> file;
    try {
        file = ReadWholeFile(path);
    } catch (const Exception&) {
        throw Exception(L"ファイル " + path + L" を読めません");
    }
    return DecodeBmp(file, path);
}

}  // namespace ui
