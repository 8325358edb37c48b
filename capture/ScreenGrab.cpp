/*
 * Copies rectangles of drawing surfaces into compatible bitmaps and hands them to the clipboard.
 * Every clipboard path goes through GrabRect and PutOnClipboard. The screen paths blacken what no
 * monitor shows before the pixels leave. FreezeScreen reuses a bitmap made earlier by
 * ScreenSizedBitmap when its size still matches.
 */
#include "capture/ScreenGrab.h"

#include <algorithm>
#include <utility>

#include "ui/Bitmap.h"
#include "ui/Clipboard.h"
#include "ui/Exception.h"

namespace capture {

namespace {

// Only a ui::Exception becomes false; any other exception reaches the caller.
bool PutOnClipboard(ui::UniqueBitmap bitmap) {
    try {
        ui::Clipboard().SetBitmapHandle(std::move(bitmap));
    } catch (const ui::Exception&) {
        // Another program holds the clipboard: the capture has no effect, silently.
        return false;
    }
    return true;
}

}  // namespace

ui::UniqueBitmap GrabRect(HDC format, HDC source, const RECT& r) {
    int width = r.right - r.left, height = r.bottom - r.top;
    ui::UniqueBitmap bitmap(::CreateCompatibleBitmap(format, width, height));
    // A failed allocation throws with the size asked for, before any copy.
    if (!bitmap) throw ui::ImageMemoryError(width, height);
    ui::UniqueDC memory(::CreateCompatibleDC(format));
    ui::SelectObjectScope select(memory.get(), bitmap.get());
    ::BitBlt(memory.get(), 0, 0, width, height, source, r.left, r.top, SRCCOPY);
    return bitmap;
}

bool CopyRectToClipboard(HDC source, const RECT& r) { return CopyRectToClipboard(source, source, r); }

bool CopyRectToClipboard(HDC format, HDC source, const RECT& r) {
    if (IsEmptyRect(r)) return false;
    return PutOnClipboard(GrabRect(format, source, r));
}

bool CopyScreenRectToClipboard(const RECT& r, const std::vector<Monitor>& monitors) {
    if (IsEmptyRect(r)) return false;
    ScreenDC screen;
    ui::UniqueBitmap bitmap = GrabRect(screen.get(), screen.get(), r);
    {
        // The block ends the bitmap's selection into the memory context before the bitmap goes to
        // the clipboard.
        ui::UniqueDC memory(::CreateCompatibleDC(screen.get()));
        ui::SelectObjectScope select(memory.get(), bitmap.get());
        BlackenUncovered(memory.get(), r, monitors);
    }
    return PutOnClipboard(std::move(bitmap));
}

ui::TBitmap ScreenSizedBitmap(const RECT& area) {
    int width = area.right - area.left, height = area.bottom - area.top;
    ui::TBitmap bitmap;
    try {
        bitmap.SetSize(width, height);
    } catch (const ui::Exception&) {
        // Rounded up to whole megabytes at four bytes a pixel, in 64-bit arithmetic: 3840 x 1080
        // is 16,588,800 bytes, shown as 16.
        long long megabytes = (static_cast<long long>(width) * height * 4 + (1 << 20) - 1) >> 20;
        throw ui::Exception(L"画面全体 (" + std::to_wstring(width) + L" x " + std::to_wstring(height) +
                            L" ピクセル、約 " + std::to_wstring(megabytes) +
                            L" MB) を取り込むメモリを確保できません。取り込みを中止しました。");
    }
    std::fill_n(bitmap.Pixels(), static_cast<size_t>(width) * height, 0u);
    return bitmap;
}

ui::TBitmap FreezeScreen(const RECT& area, const std::vector<Monitor>& monitors, ui::TBitmap prepared) {
    int width = area.right - area.left, height = area.bottom - area.top;
    // A prepared bitmap of any other size, or an empty one, is not used, and a new one is
    // allocated.
    ui::TBitmap frozen =
        prepared.Width() == width && prepared.Height() == height ? std::move(prepared) : ScreenSizedBitmap(area);
    ScreenDC screen;
    ui::UniqueDC memory(::CreateCompatibleDC(screen.get()));
    ui::SelectObjectScope select(memory.get(), frozen.Handle());
    ::BitBlt(memory.get(), 0, 0, width, height, screen.get(), area.left, area.top, SRCCOPY | CAPTUREBLT);
    // CAPTUREBLT makes the copy include layered windows; the flush below finishes queued drawing
    // before the pixels are read directly.
    BlackenUncovered(memory.get(), area, monitors);
    ::GdiFlush();
    return frozen;
}

std::wstring WindowTitle(HWND window) {
    wchar_t title[kWindowTitleSize] = {};
    // A failed call returns 0, and the max keeps a negative count out of the length; a title cut
    // at 511 units whose last unit opens a pair comes out 510 long.
    int n = std::max(::GetWindowTextW(window, title, kWindowTitleSize), 0);
    // Half of a surrogate pair is no character.
    if (n > 0 && IS_HIGH_SURROGATE(title[n - 1])) --n;
    return std::wstring(title, static_cast<size_t>(n));
}

}  // namespace capture
