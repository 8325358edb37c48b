#pragma once
// A picture held as a 32-bit top-down DIB section, so its pixels can be read directly.
#include <windows.h>

#include <cstdint>

#include "ui/Exception.h"
#include "ui/Handles.h"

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
    HBITMAP Handle() const { return bitmap_.get(); }
    // BGRA pixels, row after row from the top; Width() * 4 bytes a row.
    uint32_t* Pixels() { return bits_; }
    const uint32_t* Pixels() const { return bits_; }
    uint32_t Pixel(int x, int y) const { return bits_[static_cast<size_t>(y) * width_ + x] & 0xFFFFFF; }

    void SetSize(int width, int height);
    void Clear() { *this = TBitmap(); }
    // Copies any bitmap (device-dependent or DIB, any depth), with its palette if given.
    void Assign(HBITMAP source, HPALETTE palette = nullptr);
    void Assign(const TBitmap& source);
    // Copies a rectangle of a device context (the screen, a window).
    void CopyFrom(HDC source, int x, int y, int width, int height);

    void Draw(HDC dc, int x, int y) const;
    void StretchDraw(HDC dc, const RECT& target) const;
    // A device-dependent copy, as the clipboard's CF_BITMAP format wants it.
    UniqueBitmap CreateDeviceBitmap() const;

private:
    UniqueBitmap bitmap_;
    uint32_t* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

BITMAPINFO TopDownInfo32(int width, int height);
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

}  // namespace ui
