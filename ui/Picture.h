#pragma once
// A picture of 32-bit pixels (blue, green, red and an unused byte), rows from the top, which
// code reads and writes directly. Its memory comes from PictureMemory.h. The members that
// take the platform's handles are defined with the program's drawing (Bitmap.cpp) and only
// there, so that the file readers build without the platform's headers.
#include <cstdint>

#include "ui/Exception.h"
#include "ui/PictureMemory.h"

// The platform's handle types, complete where <windows.h> is included.
struct HBITMAP__;
struct HDC__;
struct HPALETTE__;
struct tagRECT;

namespace ui {

class TBitmap {
public:
    TBitmap() = default;
    TBitmap(int width, int height);  // black pixels
    TBitmap(TBitmap&&) noexcept = default;
    TBitmap& operator=(TBitmap&&) noexcept = default;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    // BGRA pixels, row after row from the top; Width() * 4 bytes a row.
    uint32_t* Pixels() { return bits_; }
    const uint32_t* Pixels() const { return bits_; }
    uint32_t Pixel(int x, int y) const { return bits_[static_cast<size_t>(y) * width_ + x] & 0xFFFFFF; }

    void SetSize(int width, int height);
    void Clear() { *this = TBitmap(); }
    void Assign(const TBitmap& source);

    // The DIB section.
    HBITMAP__* Handle() const;
    // Copies any bitmap (device-dependent or DIB, any depth), with its palette if given.
    void Assign(HBITMAP__* source, HPALETTE__* palette = nullptr);
    // Copies a rectangle of a device context (the screen, a window).
    void CopyFrom(HDC__* source, int x, int y, int width, int height);
    void Draw(HDC__* dc, int x, int y) const;
    void StretchDraw(HDC__* dc, const tagRECT& target) const;

private:
    UniquePictureMemory memory_;
    uint32_t* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// Same size and the same colour in every pixel.
bool SamePixels(const TBitmap& a, const TBitmap& b);
// The error for a picture too large for the memory at hand.
Exception ImageMemoryError(int width, int height);

// The most pixels a picture read from a file may have: 64 megapixels (8192 x 8192, 256 MB
// as a picture), more than cameras give and as much as the viewer can hold, copy and
// print at once. Decoders check it against the header before any memory is taken.
constexpr long long kMaxFilePixels = 1LL << 26;
// Throws, naming the size, when a file's picture is larger than that.
void CheckFilePictureSize(long long width, long long height);

// Draws the rows of a device-independent bitmap into the picture, which has its size, as the
// platform draws them: every depth, colour table, mask and compression it knows. `info`
// holds the bitmap's header, masks and colour table as a file lays them out; as much of
// `info` and `rows` is read as the header says. False when the platform refuses them.
bool DrawDibRows(TBitmap& picture, const uint8_t* info, const uint8_t* rows);

}  // namespace ui
