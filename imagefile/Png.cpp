#include "imagefile/Png.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include <libdeflate.h>
#include <spng.h>

#include "ui/FileBytes.h"

namespace imagefile {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// libdeflate's level 4 with a filter chosen per row from cheap counts: files 22 % smaller to
// 38 % larger than libpng's at its defaults, written 1.4 to 12 times as fast (bench_png).
constexpr int kDeflateLevel = 4;
enum Filter : uint8_t { kNoFilter = 0, kUpFilter = 2, kPaethFilter = 4 };
constexpr uint32_t kMaxChunkData = uint32_t{1} << 30;

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t ReadBigEndian(const uint8_t* at) {
    return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
}

bool IsType(const uint8_t* type, const char (&name)[5]) { return std::memcmp(type, name, 4) == 0; }

// Samples a pixel for a PNG colour type; 0 for a type PNG does not have.
unsigned ChannelsOf(unsigned colourType) {
    switch (colourType) {
        case 0:  // grey
        case 3:  // palette
            return 1;
        case 4:  // grey and alpha
            return 2;
        case 2:  // colour
            return 3;
        case 6:  // colour and alpha
            return 4;
        default:
            return 0;
    }
}

// The IHDR chunk's data, which a PNG file starts with; nothing when it does not.
const uint8_t* HeaderIn(const uint8_t* data, size_t size) {
    constexpr size_t kHeaderEnd = sizeof(kSignature) + 8 + 13;
    if (size < kHeaderEnd || !HasPngSignature(data, size)) return nullptr;
    if (ReadBigEndian(data + 8) != 13 || !IsType(data + 12, "IHDR")) return nullptr;
    return data + 16;
}

// Where a whole chunk lies in the bytes: its length field, and just after its CRC.
struct ChunkPlace {
    size_t at, end;
};

// The first whole chunk whose type `wanted` accepts; nothing when the bytes hold no PNG or
// end (or break off) before such a chunk. Reads only the chunks' lengths and types.
template <class Wanted>
std::optional<ChunkPlace> FindChunk(const uint8_t* data, size_t size, Wanted wanted) {
    if (!HasPngSignature(data, size)) return std::nullopt;
    size_t at = sizeof(kSignature);
    while (size - at >= 12) {
        const uint32_t length = ReadBigEndian(data + at);
        if (length > size - at - 12) break;
        const size_t end = at + 12 + length;
        if (wanted(data + at + 4)) return ChunkPlace{at, end};
        at = end;
    }
    return std::nullopt;
}

void AppendChunk(std::vector<uint8_t>& out, const char (&type)[5], const uint8_t* data, size_t size) {
    PutBigEndian(out, static_cast<uint32_t>(size));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    PutBigEndian(out, libdeflate_crc32(0, out.data() + typeAt, size + 4));
}

// Pixels 0x??RRGGBB as the bytes of a PNG row.
void PackRow(const uint32_t* pixels, int width, PngFormat format, uint8_t* out) {
    if (format == PngFormat::Gray8) {
        for (int x = 0; x < width; ++x) {
            uint32_t p = pixels[x];
            out[x] = static_cast<uint8_t>((77 * (p >> 16 & 0xFF) + 150 * (p >> 8 & 0xFF) + 29 * (p & 0xFF) + 128) >> 8);
        }
        return;
    }
    // Four pixels as three words at a time: the bulk of the work before compressing.
    int x = 0;
    for (; x + 4 <= width; x += 4, out += 12) {
        uint64_t rgb[4];
        for (int k = 0; k < 4; ++k) rgb[k] = __builtin_bswap32(pixels[x + k]) >> 8;  // R G B as bytes in order
        const uint64_t low = rgb[0] | rgb[1] << 24 | rgb[2] << 48;
        const uint32_t high = static_cast<uint32_t>(rgb[2] >> 16 | rgb[3] << 8);
        std::memcpy(out, &low, 8);
        std::memcpy(out + 8, &high, 4);
    }
    for (; x < width; ++x, out += 3) {
        uint32_t p = pixels[x];
        out[0] = static_cast<uint8_t>(p >> 16);
        out[1] = static_cast<uint8_t>(p >> 8);
        out[2] = static_cast<uint8_t>(p);
    }
}

inline int PaethPredictor(int a, int b, int c) {
    int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// `bpp` bytes a pixel; the row above is all zero for the first row.
void PaethRow(const uint8_t* row, const uint8_t* above, uint8_t* out, size_t size, size_t bpp) {
    for (size_t i = 0; i < bpp && i < size; ++i) out[i] = static_cast<uint8_t>(row[i] - above[i]);
    for (size_t i = bpp; i < size; ++i)
        out[i] = static_cast<uint8_t>(row[i] - PaethPredictor(row[i - bpp], above[i], above[i - bpp]));
}

void UpRow(const uint8_t* row, const uint8_t* above, uint8_t* out, size_t size) {
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(row[i] - above[i]);
}

// Deflate codes a row cheaply where it repeats what came just before it, so the filter is
// chosen by counting where repeats break, not by summing differences as libpng does: a row
// stays unfiltered when its pixels repeat along it (text repeats glyph by glyph), takes Up
// when its changes repeat those of the row above (windows, gradients), and takes Paeth when
// most pixels break both ways, as in photographs.
Filter ChooseFilter(const uint32_t* row, const uint32_t* above, int width) {
    unsigned alongRow = 0, againstAbove = 0;
    for (int x = 1; x < width; ++x) {
        const uint32_t pixel = row[x] & 0xFFFFFF, left = row[x - 1] & 0xFFFFFF;
        alongRow += pixel != left;
        againstAbove += pixel - (above[x] & 0xFFFFFF) != left - (above[x - 1] & 0xFFFFFF);
    }
    if (std::min(alongRow, againstAbove) > static_cast<unsigned>(width) / 2) return kPaethFilter;
    return againstAbove * 4 < alongRow * 3 ? kUpFilter : kNoFilter;
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// Memory kept from one picture to the next. Under Wine the first touch of a fresh page costs
// about 10 us, more than filtering and compressing it, so a burst of recordings reuses the
// filtered rows and the compressor's tables instead of paying that again for every file.
// Rows larger than those of a 3840 x 2160 screen are not kept.
constexpr size_t kMaxKeptRows = size_t{32} << 20;
struct EncoderScratch {
    std::vector<uint8_t> filteredRows;
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor;
};

EncoderScratch& Scratch() {
    thread_local EncoderScratch scratch;
    return scratch;
}

// The filtered rows, each led by its filter type, as the zlib stream holds them.
void FilterRows(const TBitmap& picture, PngFormat format, std::vector<uint8_t>& filtered) {
    const size_t bpp = format == PngFormat::Gray8 ? 1 : 3;
    const int width = picture.Width();
    const size_t rowBytes = static_cast<size_t>(width) * bpp;
    filtered.resize((rowBytes + 1) * picture.Height());
    std::vector<uint8_t> above(rowBytes, 0), row(rowBytes);
    for (int y = 0; y < picture.Height(); ++y) {
        const uint32_t* pixels = picture.Pixels() + static_cast<size_t>(y) * width;
        uint8_t* out = filtered.data() + static_cast<size_t>(y) * (rowBytes + 1);
        // A row that repeats the one above, common on screens, is all zero after Up; the
        // packed row above stays the one to compare the next row with.
        if (y > 0 && std::equal(pixels, pixels + width, pixels - width)) {
            out[0] = kUpFilter;
            std::fill_n(out + 1, rowBytes, 0);
            continue;
        }
        PackRow(pixels, width, format, row.data());
        out[0] = y == 0 ? kNoFilter : ChooseFilter(pixels, pixels - width, width);
        switch (out[0]) {
            case kUpFilter:
                UpRow(row.data(), above.data(), out + 1, rowBytes);
                break;
            case kPaethFilter:
                PaethRow(row.data(), above.data(), out + 1, rowBytes, bpp);
                break;
            default:
                std::copy(row.begin(), row.end(), out + 1);
        }
        std::swap(row, above);
    }
}

// The zlib stream, written into fresh memory that is not filled first: only the pages the
// stream takes are touched.
std::unique_ptr<uint8_t[]> ZlibCompress(const std::vector<uint8_t>& data, size_t& size) {
    auto& compressor = Scratch().compressor;
    if (!compressor) compressor.reset(libdeflate_alloc_compressor(kDeflateLevel));
    if (!compressor) throw Exception(L"PNG の圧縮に使うメモリが足りません");
    const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), data.size());
    std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[bound]);
    if (!out) throw Exception(L"PNG の圧縮に使うメモリが足りません");
    size = libdeflate_zlib_compress(compressor.get(), data.data(), data.size(), out.get(), bound);
    if (size == 0) throw Exception(L"PNG に圧縮できません");
    return out;
}

std::vector<uint8_t> HeaderData(const TBitmap& picture, PngFormat format) {
    std::vector<uint8_t> ihdr;
    PutBigEndian(ihdr, static_cast<uint32_t>(picture.Width()));
    PutBigEndian(ihdr, static_cast<uint32_t>(picture.Height()));
    const uint8_t colourType = format == PngFormat::Gray8 ? 0 : 2;
    ihdr.insert(ihdr.end(), {8, colourType, 0, 0, 0});  // depth, colour type, deflate, filters, no interlacing
    return ihdr;
}

// --- reading ---

struct ContextDeleter {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using UniqueContext = std::unique_ptr<spng_ctx, ContextDeleter>;

[[noreturn]] void NotAPng(const std::wstring& name, const std::wstring& reason) {
    std::wstring text = L"ファイル " + name + L" は PNG として読めません";
    if (!reason.empty()) text += L"\n" + reason;
    throw Exception(text);
}

[[noreturn]] void NotAPng(const std::wstring& name, int error) {
    std::wstring reason;
    if (error != 0)
        for (const char* c = spng_strerror(error); *c; ++c) reason.push_back(static_cast<unsigned char>(*c));
    NotAPng(name, reason);
}

// The ancillary chunks libspng keeps (texts, colour profiles, unknown chunks) may take 16 MB
// altogether, a compressed one counted as it inflates: no part of a file, nor many small
// parts together, can ask for more memory than its picture.
constexpr size_t kAncillaryChunksLimit = size_t{16} << 20;

// The image data (the first run of IDAT chunks) as the file holds them, looked at before
// anything is decoded.
struct ImageData {
    uint64_t compressedBytes = 0;  // as far as the file goes
    bool lastChecksumRight = false;
};

// libspng checks a chunk's CRC when it reads the next chunk's header, and stops reading when
// it has the last row: the CRC of the last IDAT chunk is checked here. A last chunk cut short
// has no CRC to check.
ImageData ReadImageData(const uint8_t* data, size_t size) {
    ImageData found;
    size_t at = sizeof(kSignature);
    bool inImageData = false;
    while (size - at >= 8) {
        const uint32_t length = ReadBigEndian(data + at);
        const bool idat = IsType(data + at + 4, "IDAT");
        if (inImageData && !idat) break;
        const bool whole = size - at >= 12 && length <= size - at - 12;
        if (idat) {
            inImageData = true;
            found.compressedBytes += std::min<uint64_t>(length, size - at - 8);
            found.lastChecksumRight =
                whole && libdeflate_crc32(0, data + at + 4, size_t{length} + 4) == ReadBigEndian(data + at + 8 + length);
        }
        if (!whole) break;
        at += size_t{12} + length;
    }
    return found;
}

// Deflate codes at most 258 bytes in two bits.
constexpr uint64_t kMaxInflateRatio = 1032;

// The least bytes the filtered rows of a picture of that header take inflated.
uint64_t LeastImageBytes(const spng_ihdr& ihdr) {
    return uint64_t{ihdr.width} * ihdr.height * ChannelsOf(ihdr.color_type) * ihdr.bit_depth / 8;
}

// RGBA from the decoder, in place, to BGRX over the background.
void BlendOver(uint32_t* pixels, size_t count, TColour background) {
    const uint32_t br = background & 0xFF, bg = background >> 8 & 0xFF, bb = background >> 16 & 0xFF;
    auto* bytes = reinterpret_cast<uint8_t*>(pixels);
    for (size_t i = 0; i < count; ++i, bytes += 4) {
        uint32_t r = bytes[0], g = bytes[1], b = bytes[2], a = bytes[3];
        if (a != 255) {
            r = (r * a + br * (255 - a) + 127) / 255;
            g = (g * a + bg * (255 - a) + 127) / 255;
            b = (b * a + bb * (255 - a) + 127) / 255;
        }
        pixels[i] = r << 16 | g << 8 | b;
    }
}

}  // namespace

bool IsPngFormat(int value) {
    return value == static_cast<int>(PngFormat::Gray8) || value == static_cast<int>(PngFormat::Rgb24);
}

std::vector<uint8_t> EncodePng(const TBitmap& picture, PngFormat format) {
    if (picture.Empty()) throw Exception(L"空の画像は保存できません");
    std::vector<uint8_t>& filtered = Scratch().filteredRows;
    FilterRows(picture, format, filtered);
    size_t size = 0;
    const std::unique_ptr<uint8_t[]> compressed = ZlibCompress(filtered, size);
    if (filtered.capacity() > kMaxKeptRows) std::vector<uint8_t>().swap(filtered);
    std::vector<uint8_t> file(std::begin(kSignature), std::end(kSignature));
    file.reserve(size + 64);
    std::vector<uint8_t> ihdr = HeaderData(picture, format);
    AppendChunk(file, "IHDR", ihdr.data(), ihdr.size());
    for (size_t at = 0; at < size; at += kMaxChunkData)
        AppendChunk(file, "IDAT", compressed.get() + at, std::min<size_t>(kMaxChunkData, size - at));
    AppendChunk(file, "IEND", nullptr, 0);
    return file;
}

void WritePngFile(const std::wstring& path, const TBitmap& picture, PngFormat format) {
    std::vector<uint8_t> file = EncodePng(picture, format);
    ui::WriteWholeFile(path, file.data(), file.size());
}

bool HasPngSignature(const uint8_t* data, size_t size) {
    return size >= sizeof(kSignature) && std::memcmp(data, kSignature, sizeof(kSignature)) == 0;
}

std::optional<uint64_t> LargestHonestPngSize(const uint8_t* data, size_t size) {
    const uint8_t* ihdr = HeaderIn(data, size);
    if (!ihdr) return std::nullopt;
    const uint64_t width = ReadBigEndian(ihdr), height = ReadBigEndian(ihdr + 4);
    const unsigned depth = ihdr[8], colourType = ihdr[9], interlaced = ihdr[12];
    const unsigned channels = ChannelsOf(colourType);
    if (channels == 0 || depth == 0 || depth > 16 || (depth & (depth - 1)) != 0) return std::nullopt;
    if (width == 0 || height == 0 || width * height > kMaxPngPixels) return std::nullopt;
    const uint64_t bits = uint64_t{channels} * depth;
    // Each row is led by its filter byte; an interlaced picture is seven smaller ones.
    auto rowsBytes = [bits](uint64_t w, uint64_t h) { return w == 0 || h == 0 ? 0 : h * (1 + (w * bits + 7) / 8); };
    uint64_t raw = 0;
    if (interlaced == 0) {
        raw = rowsBytes(width, height);
    } else {
        constexpr struct {
            uint64_t x, y, dx, dy;
        } kPasses[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                       {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        auto count = [](uint64_t all, uint64_t first, uint64_t step) {
            return all > first ? (all - first + step - 1) / step : 0;
        };
        for (const auto& p : kPasses) raw += rowsBytes(count(width, p.x, p.dx), count(height, p.y, p.dy));
    }
    // Stored blocks add 5 bytes in 65535 and IDAT chunks of 1 KB 12 in 1024: both within 1/64.
    return raw + raw / 64 + kAncillaryChunksLimit + 1024;
}

size_t PngLengthToTake(const uint8_t* data, size_t size) {
    const std::optional<uint64_t> largest = LargestHonestPngSize(data, size);
    if (!largest) return 0;
    const size_t looked = static_cast<size_t>(std::min<uint64_t>(size, *largest));
    const std::optional<ChunkPlace> end =
        FindChunk(data, looked, [](const uint8_t* type) { return IsType(type, "IEND"); });
    if (end) return end->end;
    // No end within the bound: a file cut short is taken as it is (the decoder says what is
    // wrong with it), one that goes on past the bound is not.
    return size > looked ? 0 : size;
}

bool PngMayBeTransparent(const uint8_t* data, size_t size) {
    const uint8_t* ihdr = HeaderIn(data, size);
    if (!ihdr) return false;
    if (ihdr[9] == 4 || ihdr[9] == 6) return true;  // grey or colour with alpha
    // A tRNS chunk comes before the image data.
    const std::optional<ChunkPlace> found =
        FindChunk(data, size, [](const uint8_t* type) { return IsType(type, "tRNS") || IsType(type, "IDAT"); });
    return found && IsType(data + found->at + 4, "tRNS");
}

TBitmap DecodePng(const uint8_t* data, size_t size, const std::wstring& name, TColour background) {
    if (!HasPngSignature(data, size)) NotAPng(name, 0);
    UniqueContext context(spng_ctx_new(0));
    if (!context) NotAPng(name, SPNG_EMEM);
    spng_ctx* ctx = context.get();
    spng_set_crc_action(ctx, SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
    spng_set_chunk_limits(ctx, kAncillaryChunksLimit, kAncillaryChunksLimit);
    if (int e = spng_set_png_buffer(ctx, data, size)) NotAPng(name, e);
    spng_ihdr ihdr{};
    if (int e = spng_get_ihdr(ctx, &ihdr)) NotAPng(name, e);
    if (ihdr.width == 0 || ihdr.height == 0 || uint64_t{ihdr.width} * ihdr.height > kMaxPngPixels ||
        ihdr.width > INT32_MAX || ihdr.height > INT32_MAX)
        throw Exception(L"ファイル " + name + L" の画像は大きすぎて表示できません (" + std::to_wstring(ihdr.width) +
                        L" x " + std::to_wstring(ihdr.height) + L")");
    size_t decodedSize = 0;
    if (int e = spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &decodedSize)) NotAPng(name, e);
    const ImageData imageData = ReadImageData(data, size);
    if (imageData.compressedBytes * kMaxInflateRatio < LeastImageBytes(ihdr))
        NotAPng(name, L"画像データが画像の大きさに足りません");
    if (!imageData.lastChecksumRight) NotAPng(name, L"画像データのチェックサムが合いません");

    TBitmap picture;
    try {
        picture.SetSize(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height));
    } catch (const Exception& e) {
        throw Exception(L"ファイル " + name + L": " + e.Message());
    }
    // RGBA has the size of the picture's own pixels: decoded straight into them.
    const size_t count = static_cast<size_t>(picture.Width()) * picture.Height();
    if (decodedSize != count * 4) NotAPng(name, 0);
    if (int e = spng_decode_image(ctx, picture.Pixels(), decodedSize, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS))
        NotAPng(name, e);
    BlendOver(picture.Pixels(), count, background);
    return picture;
}

TBitmap ReadPngFile(const std::wstring& path, TColour background) {
    std::vector<uint8_t> file = ui::ReadWholeFile(path);
    return DecodePng(file.data(), file.size(), path, background);
}

const TBitmap& OnPaper(const TBitmap& shown, const std::vector<uint8_t>& png, const std::wstring& name,
                       TBitmap& overPaper) {
    if (!PngMayBeTransparent(png.data(), png.size())) return shown;
    overPaper = DecodePng(png.data(), png.size(), name, kPaperWhite);
    return overPaper;
}

}  // namespace imagefile
