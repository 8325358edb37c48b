/*
 * Moves pixels between GDI and TBitmap, whose pixels are 32-bit top-down rows. TopDownInfo32
 * builds the header that every call here passes to GDI with those pixels. Assign reads any HBITMAP
 * through GetDIBits, and CopyFrom grabs a rectangle of a device context. Draw and StretchDraw
 * paint the pixels, DrawDibRows paints a caller's DIB onto the picture, and CreateDeviceBitmap
 * makes a screen-compatible copy. Assign fills a separate TBitmap and moves it in only after
 * success, so a failure leaves the picture unchanged.
 */
#include "ui/Bitmap.h"

#include "ui/Exception.h"

namespace ui {

BITMAPINFO TopDownInfo32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height means rows run from the top. Height 100 gives biHeight -100, and the first
    // 4·width bytes are the top row.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

HBITMAP TBitmap::Handle() const { return static_cast<HBITMAP>(memory_.get()); }

void TBitmap::Assign(HBITMAP source, HPALETTE palette) {
    BITMAP info{};
    if (!source || !::GetObjectW(source, sizeof(info), &info)) throw Exception(L"ビットマップを読めません");
    // bmHeight is negative for top-down sections, so its absolute value is taken as the row count.
    TBitmap copy(info.bmWidth, std::abs(info.bmHeight));
    if (!copy.Empty()) {
        UniqueDC dc(::CreateCompatibleDC(nullptr));
        // A given palette is selected and realized for the read, then the old one is put back
        // before the row count is checked.
        HPALETTE oldPalette = palette ? ::SelectPalette(dc.get(), palette, FALSE) : nullptr;
        if (palette) ::RealizePalette(dc.get());
        BITMAPINFO bi = TopDownInfo32(copy.width_, copy.height_);
        int rows = ::GetDIBits(dc.get(), source, 0, copy.height_, copy.bits_, &bi, DIB_RGB_COLORS);
        if (palette) ::SelectPalette(dc.get(), oldPalette, FALSE);
        // Fewer rows than the height throws, and *this is untouched because the copy was never
        // moved in.
        if (rows != copy.height_) throw Exception(L"ビットマップを読めません");
    }
    *this = std::move(copy);
}

void TBitmap::CopyFrom(HDC source, int x, int y, int width, int height) {
    // A zero width or height leaves the picture empty, and nothing is copied.
    SetSize(width, height);
    if (Empty()) return;
    UniqueDC dc(::CreateCompatibleDC(source));
    // The picture's bitmap is selected into the memory DC only for this scope. BitBlt copies the
    // source rectangle into it, and CAPTUREBLT includes layered windows.
    SelectObjectScope select(dc.get(), Handle());
    ::BitBlt(dc.get(), 0, 0, width, height, source, x, y, SRCCOPY | CAPTUREBLT);
}

void TBitmap::Draw(HDC dc, int x, int y) const {
    if (Empty()) return;
    BITMAPINFO info = TopDownInfo32(width_, height_);
    ::SetDIBitsToDevice(dc, x, y, width_, height_, 0, 0, 0, height_, bits_, &info, DIB_RGB_COLORS);
}

void TBitmap::StretchDraw(HDC dc, const RECT& target) const {
    if (Empty()) return;
    // HALFTONE averages source pixels when the target is smaller, which plain stretching would
    // drop.
    BITMAPINFO info = TopDownInfo32(width_, height_);
    ::SetStretchBltMode(dc, HALFTONE);
    ::StretchDIBits(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, 0, 0, width_,
                    height_, bits_, &info, DIB_RGB_COLORS, SRCCOPY);
}

// `info` must point at a BITMAPINFO with any colour table it needs, and `rows` at the pixel data
// it describes. GDI converts them into the picture's 32-bit rows. The result is false when no rows
// were drawn.
bool DrawDibRows(TBitmap& picture, const uint8_t* info, const uint8_t* rows) {
    UniqueDC dc(::CreateCompatibleDC(nullptr));
    SelectObjectScope select(dc.get(), picture.Handle());
    const auto width = static_cast<DWORD>(picture.Width()), height = static_cast<DWORD>(picture.Height());
    int drawn = ::SetDIBitsToDevice(dc.get(), 0, 0, width, height, 0, 0, 0, height, rows,
                                    reinterpret_cast<const BITMAPINFO*>(info), DIB_RGB_COLORS);
    ::GdiFlush();
    // The GdiFlush above makes sure batched GDI work has reached the pixels before the caller
    // reads them.
    return drawn > 0;
}

UniqueBitmap CreateDeviceBitmap(const TBitmap& picture) {
    // The bitmap is compatible with the screen DC, so its format follows the display rather than
    // the picture's 32 bits.
    WindowDC screen(nullptr);
    UniqueBitmap ddb(::CreateCompatibleBitmap(screen.get(), picture.Width(), picture.Height()));
    if (!ddb) throw Exception(L"ビットマップを作成できません");
    BITMAPINFO info = TopDownInfo32(picture.Width(), picture.Height());
    ::SetDIBits(screen.get(), ddb.get(), 0, picture.Height(), picture.Pixels(), &info, DIB_RGB_COLORS);
    return ddb;
}

}  // namespace ui
