#pragma once
// PNG files. Written with libdeflate behind our own row filter and chunk framing. On screen
// pictures that runs at 0.5 to 1.5 times the speed of libpng at zlib's default level, with
// files about 3 % larger on desktop pictures and 23 to 57 % larger on pages of text
// (bench/bench_png.cpp measures both). Read through libspng, which
// checks every CRC, bounds what it inflates by what the header states, and turns every
// depth, palette, transparency and interlacing into 8-bit RGBA; image data too short for the
// picture they claim and a wrong CRC on the last image data chunk are refused beforehand.
#include <windows.h>

#include <cstdint>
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
// Where the file in the bytes ends (after its IEND chunk), so what follows it (a clipboard
// block rounded up) is left out; the whole size when no IEND is found.
size_t PngFileLength(const uint8_t* data, size_t size);
// The first image of the file (the still image of an animated one), its transparent
// pixels drawn over `background`. Throws ui::Exception naming `name` when the data are not
// a PNG image it can show.
TBitmap DecodePng(const uint8_t* data, size_t size, const std::wstring& name, COLORREF background);
TBitmap ReadPngFile(const std::wstring& path, COLORREF background);

}  // namespace imagefile
