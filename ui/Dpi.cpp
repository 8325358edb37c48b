/*
 * Answers display-scaling questions by looking up the newer per-DPI user32 functions at run time
 * and falling back to the system DPI and the plain metrics when a function is absent. Each lookup
 * and the system DPI are found once and kept in function-local statics.
 */
#include "ui/Dpi.h"

#include "ui/Handles.h"

namespace ui {

namespace {

template <typename Function>
Function User32Function(const char* name) {
    // GetProcAddress gives null for a name user32 does not export, so callers get a null pointer
    // to test.
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}

}  // namespace

int SystemDpi() {
    static const int dpi = [] {
        WindowDC screen(nullptr);
        int logPixels = ::GetDeviceCaps(screen.get(), LOGPIXELSY);
        // A screen that reports no positive value counts as 96 dpi.
        return logPixels > 0 ? logPixels : kDesignDpi;
    }();
    return dpi;
}

int WindowDpi(HWND wnd) {
    static const auto getDpiForWindow = User32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    // A null window, a missing function or a zero answer all fall back to the system DPI.
    UINT dpi = getDpiForWindow && wnd ? getDpiForWindow(wnd) : 0;
    return dpi > 0 ? static_cast<int>(dpi) : SystemDpi();
}

int SystemMetricForDpi(int index, int dpi) {
    static const auto forDpi = User32Function<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");
    if (forDpi) return forDpi(index, static_cast<UINT>(dpi));
    // The plain metric is at the system DPI; scaling by MulDiv turns, say, 20 pixels at 96 dpi
    // into 30 at 144.
    return ::MulDiv(::GetSystemMetrics(index), dpi, SystemDpi());
}

void AdjustWindowRectForDpi(RECT& rect, DWORD style, bool menu, DWORD exStyle, int dpi) {
    static const auto forDpi =
        User32Function<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    // When the per-DPI call is missing or fails, the plain call adjusts the rectangle without
    // regard to `dpi`.
    if (forDpi && forDpi(&rect, style, menu, exStyle, static_cast<UINT>(dpi))) return;
    ::AdjustWindowRectEx(&rect, style, menu, exStyle);
}

}  // namespace ui
