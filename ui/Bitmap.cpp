#include "ui/Bitmap.h"

#include <cstring>

#include "ui/Exception.h"

namespace ui {

BITMAPINFO TopDownInfo32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

Exception ImageMemoryError(int width, int height) {
    return Exception(L"画像 (" + std::to_wstring(width) + L" x " + std::to_wstring(height) +
                     L") のメモリを確保できません");
}

void CheckFilePictureSize(long long width, long long height) {
    if (width * height <= kMaxFilePixels) return;
    throw Exception(L"画像 (" + std::to_wstring(width) + L" x " + std::to_wstring(height) +
                    L") は大きすぎて表示できません");
}

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

void TBitmap::SetSize(int width, int height) {
    bitmap_.reset();
    bits_ = nullptr;
    width_ = height_ = 0;
    if (width <= 0 || height <= 0) return;
    // Far beyond any screen or camera; a header that claims more is not worth the memory.
    constexpr long long kMaxPixels = 1LL << 28;
    if (static_cast<long long>(width) * height > kMaxPixels) throw ImageMemoryError(width, height);
    BITMAPINFO info = TopDownInfo32(width, height);
    void* bits = nullptr;
    UniqueBitmap dib(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dib) throw ImageMemoryError(width, height);
    bitmap_ = std::move(dib);
    bits_ = static_cast<uint32_t*>(bits);
    width_ = width;
    height_ = height;
}

void TBitmap::Assign(HBITMAP source, HPALETTE palette) {
    BITMAP info{};
    if (!source || !::GetObjectW(source, sizeof(info), &info)) throw Exception(L"ビットマップを読めません");
    TBitmap copy(info.bmWidth, std::abs(info.bmHeight));
    if (!copy.Empty()) {
        UniqueDC dc(::CreateCompatibleDC(nullptr));
        HPALETTE oldPalette = palette ? ::SelectPalette(dc.get(), palette, FALSE) : nullptr;
        if (palette) ::RealizePalette(dc.get());
        BITMAPINFO bi = TopDownInfo32(copy.width_, copy.height_);
        int rows = ::GetDIBits(dc.get(), source, 0, copy.height_, copy.bits_, &bi, DIB_RGB_COLORS);
        if (palette) ::SelectPalette(dc.get(), oldPalette, FALSE);
        if (rows != copy.height_) throw Exception(L"ビットマップを読めません");
    }
    *this = std::move(copy);
}

void TBitmap::Assign(const TBitmap& source) {
    TBitmap copy(source.width_, source.height_);
    if (!copy.Empty()) std::memcpy(copy.bits_, source.bits_, static_cast<size_t>(copy.width_) * copy.height_ * 4);
    *this = std::move(copy);
}

void TBitmap::CopyFrom(HDC source, int x, int y, int width, int height) {
    SetSize(width, height);
    if (Empty()) return;
    UniqueDC dc(::CreateCompatibleDC(source));
    SelectObjectScope select(dc.get(), bitmap_.get());
    ::BitBlt(dc.get(), 0, 0, width, height, source, x, y, SRCCOPY | CAPTUREBLT);
}

void TBitmap::Draw(HDC dc, int x, int y) const {
    if (Empty()) return;
    BITMAPINFO info = TopDownInfo32(width_, height_);
    ::SetDIBitsToDevice(dc, x, y, width_, height_, 0, 0, 0, height_, bits_, &info, DIB_RGB_COLORS);
}

void TBitmap::StretchDraw(HDC dc, const RECT& target) const {
    if (Empty()) return;
    BITMAPINFO info = TopDownInfo32(width_, height_);
    ::SetStretchBltMode(dc, HALFTONE);
    ::StretchDIBits(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, 0, 0, width_,
                    height_, bits_, &info, DIB_RGB_COLORS, SRCCOPY);
}

UniqueBitmap TBitmap::CreateDeviceBitmap() const {
    WindowDC screen(nullptr);
    UniqueBitmap ddb(::CreateCompatibleBitmap(screen.get(), width_, height_));
    if (!ddb) throw Exception(L"ビットマップを作成できません");
    BITMAPINFO info = TopDownInfo32(width_, height_);
    ::SetDIBits(screen.get(), ddb.get(), 0, height_, bits_, &info, DIB_RGB_COLORS);
    return ddb;
}

bool SamePixels(const TBitmap& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
        }
    }
    return true;
}

}  // namespace ui
