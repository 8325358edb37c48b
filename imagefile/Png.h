#pragma once
// PNG files. Written with libdeflate behind our own row filter and chunk framing. Against
// libpng at zlib's default level (bench/bench_png.cpp, under Wine on 2 cores): on screenshots
// laid over a photograph 8.7 to 12 times its speed in a burst of recordings and 5.6 to 9.2
// times for the first picture of a process, with files 8 to 38 % larger; on pages of text
// (ClearType or grey) and a synthetic desktop 3.5 to 4.9 times warm and 1.4 to 2.3 times cold,
// with files 22 % smaller to 10 % larger. Read through libspng, which
// checks every CRC, bounds what it inflates by what the header states, and turns every
// depth, palette, transparency and interlacing into 8-bit RGBA; image data too short for the
// picture they claim and a wrong CRC on the last image data chunk are refused beforehand.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "imagefile/ImageFile.h"

namespace imagefile {

// The values the Precision list attaches to its PNG entries.
enum class PngFormat { Gray8 = 0, Rgb24 = 1 };

// Files of more pixels than this are refused before anything is allocated for them: the
// limit of every picture file.
constexpr uint64_t kMaxPngPixels = kMaxFilePixels;

bool IsPngFormat(int value);
// The whole file. Gray is the picture's luma (ITU-R BT.601 weights).
std::vector<uint8_t> EncodePng(const TBitmap& picture, PngFormat format);
// A file of that name is replaced.
void WritePngFile(const std::wstring& path, const TBitmap& picture, PngFormat format);

// True when the bytes start with the PNG signature.
bool HasPngSignature(const uint8_t* data, size_t size);
// The most bytes an honest file of the picture its header states can take: every row stored
// without compression (deflate's stored blocks, in IDAT chunks of 1 KB or more), plus 16 MB of
// ancillary chunks. Nothing when the bytes hold no PNG header or the picture is over
// kMaxPngPixels. 50.5 MB for a 3840 x 2160 RGBA picture; at most about 630 MB at the cap.
std::optional<uint64_t> LargestHonestPngSize(const uint8_t* data, size_t size);
// How much of a block handed over by another program (the clipboard's "PNG", which may be
// rounded up past the file's end) to take: the file's length, or 0 when the block holds no PNG
// header, a picture over the cap, or a file longer than LargestHonestPngSize. Reads the chunk
// headers only, so it is cheap on any block.
size_t PngLengthToTake(const uint8_t* data, size_t size);
// True when the file can hold transparent pixels: an alpha channel or a tRNS chunk.
bool PngMayBeTransparent(const uint8_t* data, size_t size);
// The first image of the file (the still image of an animated one), its transparent
// pixels drawn over `background`. Throws ui::Exception naming `name` when the data are not
// a PNG image it can show.
TBitmap DecodePng(const uint8_t* data, size_t size, const std::wstring& name, TColour background);
TBitmap ReadPngFile(const std::wstring& path, TColour background);
// `shown` is the picture of the PNG file `png` (or of no file, when `png` is empty) as the
// screen shows it: the same picture over kPaperWhite, for files and paper. Decoded again into
// `overPaper` only when the file can hold transparent pixels; `shown` itself otherwise.
// Throws as DecodePng does.
const TBitmap& OnPaper(const TBitmap& shown, const std::vector<uint8_t>& png, const std::wstring& name,
                       TBitmap& overPaper);

}  // namespace imagefile
