#include "capture/ScreenGrab.h"

#include <algorithm>
#include <utility>

#include "ui/Bitmap.h"
#include "ui/Clipboard.h"
#include "ui/Exception.h"

namespace capture {

RECT WorkArea() {
    RECT area{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

void ClipToWorkArea(RECT& r) {
    RECT area = WorkArea();
    if (area.right < r.right) r.right = area.right;
    if (area.left > r.left) r.left = area.left;
    if (area.bottom < r.bottom) r.bottom = area.bottom;
    if (area.top > r.top) r.top = area.top;
}

bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

ui::UniqueBitmap GrabRect(HDC format, HDC source, const RECT& r) {
    int width = r.right - r.left, height = r.bottom - r.top;
    ui::UniqueBitmap bitmap(::CreateCompatibleBitmap(format, width, height));
    if (!bitmap) throw ui::ImageMemoryError(width, height);
    ui::UniqueDC memory(::CreateCompatibleDC(format));
    ui::SelectObjectScope select(memory.get(), bitmap.get());
    ::BitBlt(memory.get(), 0, 0, width, height, source, r.left, r.top, SRCCOPY);
    return bitmap;
}

bool CopyRectToClipboard(HDC source, const RECT& r) { return CopyRectToClipboard(source, source, r); }

bool CopyRectToClipboard(HDC format, HDC source, const RECT& r) {
    if (IsEmptyRect(r)) return false;
    ui::UniqueBitmap bitmap = GrabRect(format, source, r);
    try {
        ui::Clipboard().SetBitmapHandle(std::move(bitmap));
    } catch (const ui::Exception&) {
        // Another program holds the clipboard: the capture has no effect, silently.
        return false;
    }
    return true;
}

std::wstring WindowTitle(HWND window) {
    wchar_t title[kWindowTitleSize] = {};
    int n = std::max(::GetWindowTextW(window, title, kWindowTitleSize), 0);
    // Half of a surrogate pair is no character.
    if (n > 0 && IS_HIGH_SURROGATE(title[n - 1])) --n;
    return std::wstring(title, static_cast<size_t>(n));
}

}  // namespace capture
